#include "modulePath.h"

#include <unistd.h>

#include <climits>
#include <vector>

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

bool exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

}  // namespace

std::string resolveModulePath(const std::string& path) {
    if (path.empty() || path.find('/') != std::string::npos) {
        return path;
    }
    std::vector<std::string> names = {path};
    if (!hasExtension(path)) {
        names.push_back(path + ".ARX");
        names.push_back(path + ".arx");
    }
    for (const std::string& name : names) {
        if (exists(name)) {
            return "./" + name;
        }
    }
    std::string folder = programFolder();
    for (const std::string& name : names) {
        if (!folder.empty() && exists(folder + "/" + name)) {
            return folder + "/" + name;
        }
    }
    return path;
}

std::string applicationName(const std::string& name) {
    return hasExtension(name) ? name : name + ".ARX";
}

}  // namespace cadhost
