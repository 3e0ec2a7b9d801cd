#include "inputFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace cadhost {
namespace {

std::string cannotRead(const std::string& path, int error) {
    return "cannot read " + path + ": " + std::strerror(error);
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
    std::FILE* file = openInputFile(path, why);
    if (file == nullptr) {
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
