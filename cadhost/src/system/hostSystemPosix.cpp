#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>

#include "hostSystem.h"

namespace cadhost {

std::vector<std::string> programArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

std::filesystem::path pathOf(const std::string& name) {
    return std::filesystem::path(name);
}

std::string nameOf(const std::filesystem::path& path) {
    return path.string();
}

std::FILE* openToRead(const std::string& name) {
    return std::fopen(name.c_str(), "rb");
}

bool fileMode(const std::string& name, unsigned& mode) {
    struct stat status = {};
    if (stat(name.c_str(), &status) != 0) {
        return false;
    }
    mode = status.st_mode;
    return true;
}

void failWritesPastFileSizeLimit() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

bool standardOutputClosed() {
    return fcntl(STDOUT_FILENO, F_GETFD) == -1;
}

void useBinaryStreams() {}

bool inputIsTerminal() {
    return isatty(STDIN_FILENO) != 0;
}

namespace {

// The locale's encoding; UTF-8 when the locale is plain ASCII (C, or none set, as on many
// servers and in containers), which could show none of the host's texts, and whose terminals
// and file names are UTF-8 in practice.
std::string localeEncoding() {
    std::string codeset = nl_langinfo(CODESET);
    if (codeset.empty() || codeset == "ANSI_X3.4-1968" || codeset == "ASCII") {
        return "UTF-8";
    }
    return codeset;
}

}  // namespace

std::string defaultTerminalEncoding() {
    return localeEncoding();
}

std::string fileSystemEncoding() {
    return localeEncoding();
}

// The history file in the user's state folder; empty without a state folder or a home.
std::string userHistoryFile() {
    // The state folder is given as an absolute path, or it is not given.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        return std::string(state) + "/cadhost/history";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == 0) {
        return {};
    }
    return std::string(home) + "/.local/state/cadhost/history";
}

std::string defaultHistoryFile() {
    if (const char* asked = std::getenv("CADHOST_HISTFILE"); asked != nullptr) {
        return asked;
    }
    return userHistoryFile();
}

qam::picker::FrontEnd terminalPicker(const qam::picker::TerminalEncoding& encoding,
                                     qam::picker::TerminalHeight height) {
    return qam::picker::terminal_front_end(encoding, height);
}

TerminalEncodingScope::TerminalEncodingScope(const std::string&) {}

TerminalEncodingScope::~TerminalEncodingScope() = default;

std::string programFolder() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return {};
    }
    std::string program(path, static_cast<std::size_t>(length));
    std::size_t slash = program.find_last_of('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

int failedWriteError(std::FILE*) {
    return errno;
}

bool writeToConsole(std::FILE*, const std::string&) {
    return false;
}

void useTerminalWindowAsMainWindow() {}

}  // namespace cadhost
