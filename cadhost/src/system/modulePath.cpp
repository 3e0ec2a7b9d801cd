#include "modulePath.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "hostSystem.h"
#include "textUtil.h"

// The installation's folder of modules, relative to the folder of the cadhost program.
#ifndef CADHOST_MODULE_FOLDER
#define CADHOST_MODULE_FOLDER "../lib/torvel"
#endif

namespace cadhost {
namespace {

// The file of the folder that the name names, as the host's own file system would find it:
// in any case, and with ".ARX" added when the name has no extension.
std::optional<std::string> findIn(const std::string& folder, const std::string& name) {
    std::string withExtension = hasExtension(name) ? name : name + ".ARX";
    std::error_code error;
    std::filesystem::directory_iterator entries(pathOf(folder), error);
    std::optional<std::string> found;
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::string file = nameOf(entries->path().filename());
        if (file == name) {
            found = file;
            break;
        }
        if (!found &&
            (equal_ignoring_case(file, name) || equal_ignoring_case(file, withExtension))) {
            found = file;
        }
    }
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
    if (path.empty() || namesFolder(path)) {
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
        std::error_code error;
        if (std::filesystem::is_regular_file(pathOf(candidate), error)) {
            return candidate;
        }
    }
    return kModule;
}

std::string applicationName(const std::string& name) {
    return hasExtension(name) ? name : name + ".ARX";
}

}  // namespace cadhost
