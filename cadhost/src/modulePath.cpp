#include "modulePath.h"

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <optional>

#include "textUtil.h"

namespace cadhost {
namespace {

bool hasExtension(const std::string& name) {
    std::size_t slash = name.find_last_of('/');
    std::size_t dot = name.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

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

// The file of the folder that the name names, as the host's own file system would find it:
// in any case, and with ".ARX" added when the name has no extension.
std::optional<std::string> findIn(const std::string& folder, const std::string& name) {
    std::string withExtension = hasExtension(name) ? name : name + ".ARX";
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> found;
    while (dirent* entry = readdir(directory)) {
        std::string file = entry->d_name;
        if (file == name) {
            found = file;
            break;
        }
        if (!found &&
            (equal_ignoring_case(file, name) || equal_ignoring_case(file, withExtension))) {
            found = file;
        }
    }
    closedir(directory);
    return found;
}

}  // namespace

std::string resolveModulePath(const std::string& path) {
    if (path.empty() || path.find('/') != std::string::npos) {
        return path;
    }
    if (std::optional<std::string> file = findIn(".", path)) {
        return "./" + *file;
    }
    std::string folder = programFolder();
    if (!folder.empty()) {
        if (std::optional<std::string> file = findIn(folder, path)) {
            return folder + "/" + *file;
        }
    }
    return path;
}

std::string applicationName(const std::string& name) {
    return hasExtension(name) ? name : name + ".ARX";
}

}  // namespace cadhost
