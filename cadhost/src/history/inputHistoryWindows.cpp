// The input history file's system calls on Windows.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "inputFile.h"
#include "inputHistory.h"

namespace cadhost::historyfile {
namespace {

// The errno of a failed call of the system, for the messages that the history says.
int errnoOfLastError() {
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        default:
            return EIO;
    }
}

HANDLE handleOf(std::FILE* file) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
}

}  // namespace

long processId() {
    return static_cast<long>(GetCurrentProcessId());
}

bool processRuns(long id) {
    if (id <= 0) {
        return false;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) {
        // A process of another user's that runs refuses to be opened, but runs.
        return GetLastError() == ERROR_ACCESS_DENIED;
    }
    DWORD status = 0;
    bool runs = GetExitCodeProcess(process, &status) && status == STILL_ACTIVE;
    CloseHandle(process);
    return runs;
}

// Opened through the wide API, so that any name works whatever the system's code page, and
// shared with the other sessions and tools that read, write, rename or delete the file.
std::FILE* open(const std::filesystem::path& path, const char* mode) {
    bool plus = std::string(mode).find('+') != std::string::npos;
    DWORD access = GENERIC_READ | GENERIC_WRITE;
    DWORD disposition = OPEN_ALWAYS;
    int flags = 0;
    switch (mode[0]) {
        case 'r':
            access = plus ? access : GENERIC_READ;
            disposition = OPEN_EXISTING;
            flags = plus ? 0 : _O_RDONLY;
            break;
        case 'w':
            access = plus ? access : GENERIC_WRITE;
            disposition = CREATE_ALWAYS;
            break;
        default:
            flags = _O_APPEND;
            break;
    }
    HANDLE handle =
        CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = errnoOfLastError();
        return nullptr;
    }
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (descriptor == -1) {
        CloseHandle(handle);
        errno = EMFILE;
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, mode);
    if (file == nullptr) {
        _close(descriptor);
    }
    return file;
}

// A byte far past any history's end: Windows refuses the bytes that one handle locks to every
// other's reads and writes, and a session that only reads the file at its start takes no lock.
bool lock(std::FILE* file) {
    OVERLAPPED place = {};
    place.OffsetHigh = 0x7FFFFFFF;
    return LockFileEx(handleOf(file), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &place) != 0;
}

bool isFileAt(std::FILE* file, const std::filesystem::path& path) {
    HANDLE named =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION open = {};
    BY_HANDLE_FILE_INFORMATION there = {};
    bool same = GetFileInformationByHandle(handleOf(file), &open) &&
                GetFileInformationByHandle(named, &there) &&
                open.dwVolumeSerialNumber == there.dwVolumeSerialNumber &&
                open.nFileIndexHigh == there.nFileIndexHigh &&
                open.nFileIndexLow == there.nFileIndexLow;
    CloseHandle(named);
    return same;
}

// Windows replaces no file that is open, as the sessions waiting for its lock hold it, nor
// renames it away without leaving its name free for a moment, where another session would
// start a new file: so the locked file takes the temporary's text in place. It is made as
// long as that text first, so that the write cannot run out of room midway.
bool replace(std::FILE* file, const std::filesystem::path& temporary, const std::filesystem::path&,
             std::error_code& error) {
    std::FILE* source = open(temporary, "rb");
    if (source == nullptr) {
        error.assign(errno, std::generic_category());
        return false;
    }
    std::string text;
    bool read = readToEnd(source, text);
    std::fclose(source);
    if (!read) {
        error.assign(EIO, std::generic_category());
        return false;
    }
    std::fflush(file);
    HANDLE handle = handleOf(file);
    LARGE_INTEGER size = {};
    LARGE_INTEGER length = {};
    length.QuadPart = static_cast<LONGLONG>(text.size());
    DWORD written = 0;
    bool replaced =
        GetFileSizeEx(handle, &size) &&
        (size.QuadPart >= length.QuadPart ||
         (SetFilePointerEx(handle, length, nullptr, FILE_BEGIN) && SetEndOfFile(handle))) &&
        SetFilePointerEx(handle, LARGE_INTEGER{}, nullptr, FILE_BEGIN) &&
        WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size() && SetEndOfFile(handle);
    if (!replaced) {
        error.assign(errnoOfLastError(), std::generic_category());
        return false;
    }
    DeleteFileW(temporary.c_str());
    return true;
}

}  // namespace cadhost::historyfile
