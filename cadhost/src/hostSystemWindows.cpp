#include <fcntl.h>
#include <hostApi.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "consoleSource.h"
#include "hostSystem.h"
#include "windowsCodePage.h"

namespace cadhost {
namespace {

// The code page of the terminal's encoding, once a scope has set the console to it.
UINT gConsoleCodePage = 0;

}  // namespace

// Without a handle (-1, or -2 where the C run time found none), or with one that Windows no
// longer knows: Wine gives a closed descriptor a handle that no write takes.
bool standardOutputClosed() {
    intptr_t handle = _get_osfhandle(_fileno(stdout));
    if (handle == -1 || handle == -2) {
        return true;
    }
    DWORD written = 0;
    return !WriteFile(reinterpret_cast<HANDLE>(handle), "", 0, &written, nullptr) &&
           GetLastError() == ERROR_INVALID_HANDLE;
}

void useBinaryStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

// A console, not merely a character device: NUL is one too.
bool inputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

std::string defaultTerminalEncoding() {
    return "UTF-8";
}

std::unique_ptr<LineSource> terminalSource(NameProvider, const std::string& encoding,
                                           const std::string&) {
    return std::make_unique<ConsoleSource>(windowsSystemCodePageOf(encoding));
}

std::string defaultHistoryFile() {
    return {};
}

TerminalEncodingScope::TerminalEncodingScope(const std::string& encoding) {
    UINT codePage = windowsSystemCodePageOf(encoding);
    // Without a console (output to a file or a pipe) there is nothing to set.
    if (codePage == 0 || GetConsoleOutputCP() == 0) {
        return;
    }
    mSavedInput = GetConsoleCP();
    mSavedOutput = GetConsoleOutputCP();
    SetConsoleCP(codePage);
    SetConsoleOutputCP(codePage);
    gConsoleCodePage = codePage;
}

TerminalEncodingScope::~TerminalEncodingScope() {
    gConsoleCodePage = 0;
    if (mSavedOutput != 0) {
        SetConsoleCP(mSavedInput);
        SetConsoleOutputCP(mSavedOutput);
    }
}

bool writeToConsole(std::FILE* stream, const std::string& bytes) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (gConsoleCodePage == 0 || !GetConsoleMode(handle, &mode)) {
        return false;
    }
    std::fflush(stream);
    int length = MultiByteToWideChar(gConsoleCodePage, 0, bytes.data(),
                                     static_cast<int>(bytes.size()), nullptr, 0);
    if (length <= 0) {
        return bytes.empty();
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(gConsoleCodePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                        wide.data(), length);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return true;
}

int failedWriteError(std::FILE* stream) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    return errno == EINVAL && GetFileType(handle) == FILE_TYPE_PIPE ? EPIPE : errno;
}

std::string programFolder() {
    char path[MAX_PATH * 4];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path) {
        return {};
    }
    std::string program(path, length);
    std::size_t separator = program.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : program.substr(0, separator);
}

void useTerminalWindowAsMainWindow() {
    if (HWND console = GetConsoleWindow(); console != nullptr) {
        sim::host::set_main_window(console);
    }
}

}  // namespace cadhost
