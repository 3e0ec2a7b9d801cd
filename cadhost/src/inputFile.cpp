#include "inputFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace cadhost {
namespace {

std::string cannotRead(const std::string& path, int error) {
    return "cannot read " + path + ": " + std::strerror(error);
}

// Why a file that is no regular file is not read, as the message says it.
std::string notRegular(const std::string& path, const struct stat& status) {
    const char* kind = "it is not a regular file";
    if (S_ISFIFO(status.st_mode)) {
        kind = "it is a FIFO, not a regular file";
    } else if (S_ISCHR(status.st_mode)) {
        kind = "it is a device, not a regular file";
    }
    return "cannot read " + path + ": " + kind;
}

}  // namespace

std::FILE* openInputFile(const std::string& path, std::string& why) {
    // Windows refuses to open a folder at all, for want of access; it is said as elsewhere.
    struct stat named = {};
    if (stat(path.c_str(), &named) == 0 && S_ISDIR(named.st_mode)) {
        why = cannotRead(path, EISDIR);
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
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

bool readInputFile(const std::string& path, std::string& text, std::string& why) {
    // Examined before it is opened, since opening a FIFO waits for a writer.
    struct stat status = {};
    if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        why = notRegular(path, status);
        return false;
    }
    std::FILE* file = openInputFile(path, why);
    if (file == nullptr) {
        return false;
    }
    // What was opened may not be what was examined.
    if (fstat(fileno(file), &status) == 0 && !S_ISREG(status.st_mode)) {
        std::fclose(file);
        why = notRegular(path, status);
        return false;
    }
    text.clear();
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    bool failed = std::ferror(file) != 0;
    int error = errno;
    std::fclose(file);
    if (failed) {
        why = cannotRead(path, error);
        return false;
    }
    return true;
}

}  // namespace cadhost
