/*
 * Gives the tests one set of operating system helpers in two forms, of which _WIN32 selects one at
 * compile time. The helpers do not call each other, and the one state kept between calls is the
 * Windows directory counter. Failures are thrown as exceptions derived from std::runtime_error, so
 * a false from isFileOpenInThisProcess() is an answer and not an error. A change to one form
 * usually needs its match in the other.
 */
#include "portability.h"

#include <filesystem>
#include <stdexcept>

#if defined(_WIN32)
#include <atomic>
#else
#include <dirent.h>
#include <iconv.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <thread>

#include "win32api.h"
#endif

#if defined(_WIN32)

std::string makeTemporaryDirectory() {
    // Atomic, so that calls from several threads draw different numbers. In process 4321 the first
    // call tries torvel-4321-0.
    static std::atomic<unsigned> counter{0};
    char folder[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof folder, folder);
    // A length above MAX_PATH means that the buffer was too small. On success the folder ends in a
    // backslash, so the name can be appended directly.
    if (length == 0 || length > MAX_PATH) {
        throw std::runtime_error("no temporary folder: error " + std::to_string(GetLastError()));
    }
    // A name no other process and no earlier call uses; a name that exists is skipped.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string path = std::string(folder) + "torvel-" + std::to_string(GetCurrentProcessId()) +
                           "-" + std::to_string(counter++);
        if (CreateDirectoryA(path.c_str(), nullptr)) {
            return path;
        }
        // Another number helps only when the name is taken; other errors would come back on each
        // attempt.
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    throw std::runtime_error("cannot create a temporary directory: error " +
                             std::to_string(GetLastError()));
}

bool isFileOpenInThisProcess(const std::string& path) {
    // A file that is open anywhere refuses a handle that shares nothing. Unlike counting
    // descriptors, this sees only the file asked about, not the emulator's own handles.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    if (GetLastError() == ERROR_SHARING_VIOLATION) {
        return true;
    }
    throw std::runtime_error("cannot open " + path + ": error " + std::to_string(GetLastError()));
}

// Converts through UTF-16, calling each converter once for the length and once for the bytes. A
// Hangul syllable goes from 3 bytes to 1 wide character to 2 bytes.
std::string toCodePage949(const std::string& utf8) {
    int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                         static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        wide.data(), wideLength);
    BOOL lossy = FALSE;
    int length = WideCharToMultiByte(949, 0, wide.data(), wideLength, nullptr, 0, nullptr, &lossy);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(949, 0, wide.data(), wideLength, bytes.data(), length, nullptr, &lossy);
    // Zero lengths are right for an empty text. Otherwise they mean malformed UTF-8, and lossy
    // means that a character was replaced by a default one.
    if ((wideLength == 0 || length == 0 || lossy) && !utf8.empty()) {
        throw std::runtime_error("code page 949 cannot hold the text");
    }
    return bytes;
}

void linkUnderAnotherName(const std::string& target, const std::string& alias) {
    std::filesystem::create_hard_link(target, alias);
}

namespace {

DWORD WINAPI endAtOnce(LPVOID) {
    return 0;
}

}  // namespace

void runThreadWhileLoaded(HMODULE) {
    // Windows itself calls every loaded library's entry in the new thread as it starts and
    // as it ends.
    HANDLE thread = CreateThread(nullptr, 0, endAtOnce, nullptr, 0, nullptr);
    if (thread == nullptr) {
        throw std::runtime_error("cannot start a thread: error " + std::to_string(GetLastError()));
    }
    // Returning earlier could let the caller unload the library before the thread's end is
    // reported.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

#else

std::string makeTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "torvel-XXXXXX").string();
    // mkdtemp() replaces the six X's in place, so pattern holds the finished path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory from " + pattern);
    }
    return pattern;
}

bool isFileOpenInThisProcess(const std::string& path) {
    // The links in /proc/self/fd give resolved paths, so the wanted path is resolved too. That
    // also makes an alias from linkUnderAnotherName() match, and it throws if the file does not
    // exist.
    const std::filesystem::path wanted = std::filesystem::canonical(path);
    bool open = false;
    if (DIR* directory = opendir("/proc/self/fd"); directory != nullptr) {
        while (dirent* entry = readdir(directory)) {
            char target[PATH_MAX];
            std::string link = std::string("/proc/self/fd/") + entry->d_name;
            ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
            // readlink() adds no terminating zero, so the length sets the end. Entries that are
            // not links, such as "." and "..", give -1 and are passed over.
            if (length > 0 && std::filesystem::path(std::string(target, length)) == wanted) {
                open = true;
            }
        }
        closedir(directory);
    } else {
        throw std::runtime_error("cannot list /proc/self/fd");
    }
    return open;
}

std::string toCodePage949(const std::string& utf8) {
    iconv_t converter = iconv_open("CP949", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("iconv cannot convert to CP949 here");
    }
    std::string in = utf8;
    // Two bytes for each input byte are enough, since a code page 949 character takes at most two.
    // A 3-byte syllable gets 14 bytes and leaves 12, so the resize below keeps 2.
    std::string out(in.size() * 2 + 8, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    std::size_t converted = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1)) {
        throw std::runtime_error("code page 949 cannot hold the text");
    }
    out.resize(out.size() - outLeft);
    return out;
}

void linkUnderAnotherName(const std::string& target, const std::string& alias) {
    // A relative target is resolved from the alias's own directory, not from the current one.
    std::filesystem::create_symlink(target, alias);
}

void runThreadWhileLoaded(HMODULE library) {
    // The stand-in loader does not watch threads; the thread tells it of its start and end
    // itself, and the library's entry runs in that thread as it would on Windows.
    std::thread thread([library] {
        sim::win32::notify_thread(library, true);
        sim::win32::notify_thread(library, false);
    });
    // Keeps the library in use until both notices are done; a std::thread destroyed without a join
    // would end the process.
    thread.join();
}

#endif
