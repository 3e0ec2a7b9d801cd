// The host's dynamic linker: the applications it loads and unloads, the messages it sends
// them, and the drawings they hear about.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "hostState.h"
#include "win32api.h"

namespace host_runtime {
namespace {

constexpr int kHostApiVersion = 0x000F0000;

#if defined(_WIN32)
// A path of the host program's, in UTF-8, for Windows' wide API, which opens any file
// whatever the system's code page.
std::wstring widened(const std::string& path) {
    int length =
        MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) {
        MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(),
                            length);
    }
    return wide;
}
#endif

// Applications are known by file name without folder, in upper form and with the extension kept.
// Both kinds of slash count: "C:\apps/foo.arx" gives "FOO.ARX".
std::string baseName(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\");
    return upper(slash == std::string::npos ? path : path.substr(slash + 1));
}

// The name that a packet stands for in the log: the application it points to.
std::string packetName(void* packet) {
    for (auto& application : state().applications) {
        if (application.get() == packet) {
            return application->name;
        }
    }
    return simplugin::name_in_log(packet);
}

// Why the file at the path can be no library of this system, before the system's loader is
// asked, in the same words on every system: it is missing, a folder, or does not begin as
// the system's libraries do (ELF on POSIX, an MZ header on Windows). The host loads a module
// from the path it is given, never from the system's search path for libraries. Empty when
// the loader may try it.
std::string whyNoLibrary(const std::string& path) {
#if defined(_WIN32)
    std::wstring wide = widened(path);
    struct _stat64 status = {};
    bool found = _wstat64(wide.c_str(), &status) == 0;
#else
    struct stat status = {};
    bool found = stat(path.c_str(), &status) == 0;
#endif
    if (!found) {
        return std::strerror(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return std::strerror(EISDIR);
    }
#if defined(_WIN32)
    std::FILE* file = _wfopen(wide.c_str(), L"rb");
#else
    std::FILE* file = std::fopen(path.c_str(), "rb");
#endif
    if (file == nullptr) {
        return std::strerror(errno);
    }
    unsigned char head[4] = {};
    std::size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
#if defined(_WIN32)
    bool library = got >= 2 && head[0] == 'M' && head[1] == 'Z';
#else
    bool library =
        got == 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F';
#endif
    return library ? std::string() : "it is no library";
}

// The packet is the Application address that send_message passes to the entry point. It is only
// compared with the loaded applications and not dereferenced, so an unknown pointer gives null and
// the linker methods answer false.
Application* applicationOf(void* packet) {
    for (auto& application : state().applications) {
        if (application.get() == packet) {
            return application.get();
        }
    }
    return nullptr;
}

class DynamicLinker : public AcRxDynamicLinker {
  public:
    // The reason for a failure is dropped here, as the interface returns only a bool. Callers that
    // need the text use load_application directly.
    bool loadModule(const char* fileName, bool) override {
        return sim::host::load_application(fileName, nullptr);
    }
    bool unloadModule(const char* fileName, bool) override {
        return sim::host::unload_application(fileName, nullptr);
    }
    // The method is const because the linker itself holds no state; the flag it changes belongs to
    // the application's record in the host state.
    bool unlockApplication(void* appId) const override {
        SIM_LOG_CALL("unlockApplication(" + packetName(appId) + ")");
        Application* application = applicationOf(appId);
        if (application != nullptr) {
            application->unlocked = true;
        }
        return application != nullptr;
    }
    bool lockApplication(void* appId) const override {
        SIM_LOG_CALL("lockApplication(" + packetName(appId) + ")");
        Application* application = applicationOf(appId);
        if (application != nullptr) {
            application->unlocked = false;
        }
        return application != nullptr;
    }
    // A name that is not loaded gives false, the same answer as for an unlocked application.
    bool isApplicationLocked(const char* name) const override {
        Application* application = sim::host::find_application(name);
        return application != nullptr && !application->unlocked;
    }
    bool registerAppMDIAware(void* appId) const override {
        SIM_LOG_CALL("registerAppMDIAware(" + packetName(appId) + ")");
        Application* application = applicationOf(appId);
        if (application != nullptr) {
            application->mdiAware = true;
        }
        return application != nullptr;
    }
};

}  // namespace

AcRxObject* dynamicLinkerObject() {
    static DynamicLinker linker;
    return &linker;
}

}  // namespace host_runtime

namespace sim::host {

using host_runtime::state;

namespace {

// Unloads the application; at the host's end (forced) neither a lock, a dependency nor a
// refusal keeps it.
bool unloadApplication(Application* application, bool forced, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why != nullptr) {
            *why = reason;
        }
        return false;
    };
    if (!forced && !application->unlocked) {
        return fail(application->name + " is locked and cannot be unloaded");
    }
    if (!forced && host_runtime::needed(application)) {
        return fail(application->name + " is needed by another application");
    }
    if (host_runtime::sendMessage(*application, AcRx::kUnloadAppMsg) != AcRx::kRetOK && !forced) {
        return fail(application->name + " refused to unload");
    }
    for (auto& drawing : state().drawings) {
        auto& definitions = drawing->definitions;
        definitions.erase(std::remove_if(definitions.begin(), definitions.end(),
                                         [&](auto& d) { return d.application == application; }),
                          definitions.end());
    }
    host_runtime::dropDependencies(application);
    host_runtime::dropServices(application);
    HMODULE module = application->module;
    auto& apps = state().applications;
    apps.erase(
        std::find_if(apps.begin(), apps.end(), [&](auto& a) { return a.get() == application; }));
    FreeLibrary(module);
    return true;
}

}  // namespace

bool load_application(const std::string& path, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why != nullptr) {
            *why = reason;
        }
        return false;
    };
    std::string name = host_runtime::baseName(path);
    if (find_application(name) != nullptr) {
        return fail(name + " is already loaded");
    }
    if (std::string reason = host_runtime::whyNoLibrary(path); !reason.empty()) {
        return fail("cannot load " + path + ": " + reason);
    }
#if defined(_WIN32)
    // By its whole path, never from the system's search path for libraries.
    HMODULE module = LoadLibraryW(host_runtime::widened(path).c_str());
#else
    HMODULE module = LoadLibraryA(path.c_str());
#endif
    if (module == nullptr) {
        return fail("cannot load " + path + ": " + sim::win32::last_error_text());
    }
    // The same library under another name (a link, another path) is the same application,
    // as the loader hands back the same module: it gets no second start-up.
    for (auto& loaded : state().applications) {
        if (loaded->module == module) {
            FreeLibrary(module);
            return fail(name + " is already loaded as " + loaded->name);
        }
    }
    auto entry = sim::win32::proc_as<AcRxEntryPointProc>(GetProcAddress(module, "acrxEntryPoint"));
    if (entry == nullptr) {
        FreeLibrary(module);
        return fail(path + " is no application: it exports no acrxEntryPoint");
    }
    auto version =
        sim::win32::proc_as<AcRxApiVersionProc>(GetProcAddress(module, "acrxGetApiVersion"));
    if (version != nullptr &&
        version(host_runtime::kHostApiVersion) != host_runtime::kHostApiVersion) {
        FreeLibrary(module);
        return fail(path + " was built for another release of the host");
    }
    auto application = std::make_unique<Application>();
    application->name = name;
    application->path = path;
    application->module = module;
    application->entryPoint = entry;
    Application& loaded = *application;
    state().applications.push_back(std::move(application));
    if (host_runtime::sendMessage(loaded, AcRx::kInitAppMsg) != AcRx::kRetOK) {
        unloadApplication(&loaded, true, nullptr);
        return fail(name + " refused to start");
    }
    host_runtime::loadInEveryDrawing(loaded);
    return true;
}

bool unload_application(const std::string& name, std::string* why) {
    Application* application = find_application(host_runtime::baseName(name));
    if (application == nullptr) {
        if (why != nullptr) {
            *why = host_runtime::baseName(name) + " is not loaded";
        }
        return false;
    }
    return unloadApplication(application, false, why);
}

std::vector<Application*> applications() {
    std::vector<Application*> result;
    for (auto& application : state().applications) {
        result.push_back(application.get());
    }
    return result;
}

Application* find_application(const std::string& name) {
    std::string wanted = host_runtime::baseName(name);
    for (auto& application : state().applications) {
        if (application->name == wanted) {
            return application.get();
        }
    }
    return nullptr;
}

void broadcast_message(int msg) {
    for (Application* application : applications()) {
        host_runtime::sendMessage(*application, msg);
    }
}

}  // namespace sim::host

namespace host_runtime {

void unloadAllApplications() {
    while (!state().applications.empty()) {
        unloadApplication(state().applications.back().get(), true, nullptr);
    }
}

int sendMessage(Application& application, int msg) {
    SIM_LOG_CALL(std::string("acrxEntryPoint(") + messageName(msg) + ", " + application.name + ")");
    Application* outer = state().currentApplication;
    state().currentApplication = &application;
    int answer = application.entryPoint(msg, &application);
    state().currentApplication = outer;
    if (tracing()) {
        std::string line = messageName(msg) + " to " + application.name;
        if (msg == AcRx::kLoadDwgMsg || msg == AcRx::kUnloadDwgMsg || msg == AcRx::kSaveMsg) {
            line += " in " + current_drawing();
        }
        trace(line + ": " + answerName(answer));
    }
    return answer;
}

std::string messageName(int msg) {
    static const char* const names[] = {
        "kNullMsg",       "kInitAppMsg",      "kUnloadAppMsg",    "kLoadDwgMsg", "kUnloadDwgMsg",
        "kInvkSubrMsg",   "kCfgMsg",          "kEndMsg",          "kQuitMsg",    "kSaveMsg",
        "kDependencyMsg", "kNoDependencyMsg", "kOleUnloadAppMsg", "kPreQuitMsg"};
    return msg >= 0 && msg <= 13 ? names[msg] : "message " + std::to_string(msg);
}

std::string answerName(int answer) {
    switch (answer) {
        case AcRx::kRetOK:
            return "kRetOK";
        case AcRx::kRetError:
            return "kRetError";
        default:
            return std::to_string(answer);
    }
}

}  // namespace host_runtime
