#include "inputFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "hostSystem.h"

namespace cadhost {
namespace {

std::string cannotRead(const std::string& path, int error) {
    return "cannot read " + path + ": " + std::strerror(error);
}

// Why a file that is no regular file is not read, as the message says it.
std::string notRegular(const std::string& path, unsigned mode) {
    const char* kind = "it is not a regular file";
    if (S_ISFIFO(mode)) {
        kind = "it is a FIFO, not a regular file";
    } else if (S_ISCHR(mode)) {
        kind = "it is a device, not a regular file";
    }
    return "cannot read " + path + ": " + kind;
}

}  // namespace

std::FILE* openInputFile(const std::string& path, std::string& why) {
    // Windows refuses to open a folder at all, for want of access; it is said as elsewhere.
    if (unsigned mode = 0; fileMode(path, mode) && S_ISDIR(mode)) {
        why = cannotRead(path, EISDIR);
        return nullptr;
    }
    std::FILE* file = openToRead(path);
    if (file == nullptr) {
        why = cannotRead(path, errno);
        return nullptr;
    }
    // A folder opens like a file here, and its first read fails.
    struct stat status = {};
    if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fclose(file);
        why = cannotRead(path, EISDIR);
        return nullptr;
    }
    return file;
}

bool readToEnd(std::FILE* file, std::string& text) {
    text.clear();
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    return std::ferror(file) == 0;
}

bool readInputFile(const std::string& path, std::string& text, std::string& why) {
    // Examined before it is opened, since opening a FIFO waits for a writer.
    if (unsigned mode = 0; fileMode(path, mode) && !S_ISREG(mode) && !S_ISDIR(mode)) {
        why = notRegular(path, mode);
        return false;
    }
    std::FILE* file = openInputFile(path, why);
    if (file == nullptr) {
        return false;
    }
    // What was opened may not be what was examined.
    if (struct stat status = {}; fstat(fileno(file), &status) == 0 && !S_ISREG(status.st_mode)) {
        std::fclose(file);
        why = notRegular(path, status.st_mode);
        return false;
    }
    bool failed = !readToEnd(file, text);
    int error = errno;
    std::fclose(file);
    if (failed) {
        why = cannotRead(path, error);
        return false;
    }
    return true;
}

}  // namespace cadhost
