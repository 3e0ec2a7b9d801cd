// The input history file's system calls on POSIX.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "inputHistory.h"

namespace cadhost::historyfile {

long processId() {
    return static_cast<long>(getpid());
}

bool processRuns(long id) {
    // A process of another user's that runs refuses the signal, but runs.
    return id > 0 && (kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM);
}

std::FILE* open(const std::filesystem::path& path, const char* mode) {
    if (mode[0] == 'r') {
        return std::fopen(path.c_str(), mode);
    }
    // A file made here is the user's alone, as a shell's history file is; one that is there
    // keeps its mode.
    int flags = mode[0] == 'a' ? O_RDWR | O_APPEND | O_CREAT : O_WRONLY | O_CREAT | O_TRUNC;
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), flags | O_CLOEXEC, S_IRUSR | S_IWUSR);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, mode);
    if (file == nullptr) {
        int error = errno;
        close(descriptor);
        errno = error;
    }
    return file;
}

bool lock(std::FILE* file) {
    int result = 0;
    do {
        result = flock(fileno(file), LOCK_EX);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool isFileAt(std::FILE* file, const std::filesystem::path& path) {
    struct stat open = {};
    struct stat named = {};
    return fstat(fileno(file), &open) == 0 && stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool replace(std::FILE*, const std::filesystem::path& temporary,
             const std::filesystem::path& target, std::error_code& error) {
    std::filesystem::rename(temporary, target, error);
    return !error;
}

}  // namespace cadhost::historyfile
