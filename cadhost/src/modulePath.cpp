#include "modulePath.h"

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <optional>
#include <vector>

#include "textUtil.h"

// The installation's folder of modules, relative to the folder of the cadhost program.
#ifndef CADHOST_MODULE_FOLDER
#define CADHOST_MODULE_FOLDER "../lib/torvel"
#endif

namespace cadhost {
namespace {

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

// The folders beside the program where its modules stand: its own, and the installation's
// folder of modules, which lies at the same place relative to the program in every copy of
// an installation.
std::vector<std::string> moduleFolders() {
    std::string folder = programFolder();
    if (folder.empty()) {
        return {};
    }
    return {folder, folder + "/" CADHOST_MODULE_FOLDER};
}

}  // namespace

std::string resolveModulePath(const std::string& path) {
    if (path.empty() || path.find('/') != std::string::npos) {
        return path;
    }
    if (std::optional<std::string> file = findIn(".", path)) {
        return "./" + *file;
    }
    for (const std::string& folder : moduleFolders()) {
        if (std::optional<std::string> file = findIn(folder, path)) {
            return folder + "/" + *file;
        }
    }
    return path;
}

std::string defaultModulePath() {
    const std::string kModule = "TORVEL.ARX";
    for (const std::string& folder : moduleFolders()) {
        std::string candidate = folder + "/" + kModule;
        if (access(candidate.c_str(), R_OK) == 0) {
            return candidate;
        }
    }
    return kModule;
}

std::string applicationName(const std::string& name) {
    return hasExtension(name) ? name : name + ".ARX";
}

}  // namespace cadhost
