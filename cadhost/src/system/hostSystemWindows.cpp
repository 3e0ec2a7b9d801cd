#include <fcntl.h>
#include <hostApi.h>
#include <io.h>
#include <shellapi.h>
#include <shlobj.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "hostSystem.h"
#include "interruption.h"
#include "windowsCodePage.h"

namespace cadhost {
namespace {

// The code page of the terminal's encoding, once a scope has set the console to it.
UINT gConsoleCodePage = 0;

std::wstring widened(const std::string& utf8) {
    return wideOf(CP_UTF8, utf8);
}

// The environment variable's value in UTF-8; false when it is not set.
bool environmentValue(const wchar_t* name, std::string& value) {
    DWORD length = GetEnvironmentVariableW(name, nullptr, 0);
    if (length == 0) {
        // Set empty, or not set at all.
        value.clear();
        return GetLastError() != ERROR_ENVVAR_NOT_FOUND;
    }
    std::wstring wide(length, L'\0');
    length = GetEnvironmentVariableW(name, wide.data(), length);
    wide.resize(length);
    value = bytesOf(CP_UTF8, wide);
    return true;
}

}  // namespace

// The history file in the user's local application data folder.
std::string userHistoryFile() {
    std::string folder;
    PWSTR known = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known))) {
        folder = bytesOf(CP_UTF8, known);
    }
    CoTaskMemFree(known);
    if (folder.empty() && !environmentValue(L"LOCALAPPDATA", folder)) {
        return {};
    }
    return folder.empty() ? std::string() : folder + "\\cadhost\\history";
}

void sayOnStandardError(const std::string& line) {
    HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        std::wstring wide = widened(line + "\n");
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

std::vector<std::string> programArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(bytesOf(CP_UTF8, wide[i]));
    }
    LocalFree(wide);
    return arguments;
}

std::filesystem::path pathOf(const std::string& name) {
    return std::filesystem::path(widened(name));
}

std::string nameOf(const std::filesystem::path& path) {
    return bytesOf(CP_UTF8, path.native());
}

std::FILE* openToRead(const std::string& name) {
    return _wfopen(widened(name).c_str(), L"rb");
}

bool fileMode(const std::string& name, unsigned& mode) {
    struct _stat64 status = {};
    if (_wstat64(widened(name).c_str(), &status) != 0) {
        return false;
    }
    mode = status.st_mode;
    return true;
}

void failWritesPastFileSizeLimit() {}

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

std::string fileSystemEncoding() {
    return "UTF-8";
}

std::string defaultHistoryFile() {
    std::string asked;
    if (environmentValue(L"CADHOST_HISTFILE", asked)) {
        return asked;
    }
    return userHistoryFile();
}

qam::picker::FrontEnd terminalPicker(const qam::picker::TerminalEncoding& encoding,
                                     qam::picker::TerminalHeight) {
    // The dialog keeps a size of its own.
    return [dialog = qam::picker::dialog_front_end(encoding.codePage)](
               const qam::picker::Request& request) {
        // Ctrl-C at the console while the dialog is open cancels the pick, as Esc does, and
        // nothing after it: the request ends with the dialog.
        bool pending = interruptionRequested();
        void (*waker)() = setInterruptionWaker(qam::picker::cancel_dialog);
        qam::picker::Answer answer = dialog(request);
        setInterruptionWaker(waker);
        if (!pending && interruptionRequested()) {
            answer.chosen.reset();
            clearInterruption();
        }
        return answer;
    };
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
    std::wstring wide = wideOf(gConsoleCodePage, bytes);
    if (wide.empty()) {
        return bytes.empty();
    }
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return true;
}

int failedWriteError(std::FILE* stream) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    return errno == EINVAL && GetFileType(handle) == FILE_TYPE_PIPE ? EPIPE : errno;
}

std::string programFolder() {
    // A long path (\\?\...) may take up to 32767 characters.
    std::wstring path(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) {
        return {};
    }
    path.resize(length);
    std::string program = bytesOf(CP_UTF8, path);
    std::size_t separator = program.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : program.substr(0, separator);
}

void useTerminalWindowAsMainWindow() {
    if (HWND console = GetConsoleWindow(); console != nullptr) {
        sim::host::set_main_window(console);
    }
}

}  // namespace cadhost
