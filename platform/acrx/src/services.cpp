// The host's services: the dynamic linker with the applications it loads, the editor with
// its reactors, and the command stack.
#include <algorithm>
#include <cctype>

#include "hostState.h"
#include "simcore.h"
#include "win32sim.h"

namespace sim::host::detail {
namespace {

constexpr int kHostApiVersion = 0x000F0000;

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
    return sim::object_name(packet);
}

Application* applicationOf(void* packet) {
    for (auto& application : state().applications) {
        if (application.get() == packet) {
            return application.get();
        }
    }
    return nullptr;
}

const char* messageName(int msg) {
    static const char* const names[] = {
        "kNullMsg",       "kInitAppMsg",      "kUnloadAppMsg",    "kLoadDwgMsg", "kUnloadDwgMsg",
        "kInvkSubrMsg",   "kCfgMsg",          "kEndMsg",          "kQuitMsg",    "kSaveMsg",
        "kDependencyMsg", "kNoDependencyMsg", "kOleUnloadAppMsg", "kPreQuitMsg"};
    return msg >= 0 && msg <= 13 ? names[msg] : "unknown";
}

class DynamicLinker : public AcRxDynamicLinker {
  public:
    bool loadModule(const char* fileName, bool) override {
        return sim::host::load_application(fileName, nullptr);
    }
    bool unloadModule(const char* fileName, bool) override {
        return sim::host::unload_application(fileName, nullptr);
    }
    bool unlockApplication(void* appId) const override {
        sim::log_call("unlockApplication(" + packetName(appId) + ")");
        Application* application = applicationOf(appId);
        if (application != nullptr) {
            application->unlocked = true;
        }
        return application != nullptr;
    }
    bool lockApplication(void* appId) const override {
        sim::log_call("lockApplication(" + packetName(appId) + ")");
        Application* application = applicationOf(appId);
        if (application != nullptr) {
            application->unlocked = false;
        }
        return application != nullptr;
    }
    bool isApplicationLocked(const char* name) const override {
        Application* application = sim::host::find_application(name);
        return application != nullptr && !application->unlocked;
    }
    bool registerAppMDIAware(void* appId) const override {
        sim::log_call("registerAppMDIAware(" + packetName(appId) + ")");
        Application* application = applicationOf(appId);
        if (application != nullptr) {
            application->mdiAware = true;
        }
        return application != nullptr;
    }
};

class Editor : public AcEditor {
  public:
    void addReactor(AcEditorReactor* reactor) override {
        sim::log_call("addReactor(" + sim::object_name(reactor) + ")");
        auto& reactors = state().reactors;
        if (std::find(reactors.begin(), reactors.end(), reactor) == reactors.end()) {
            reactors.push_back(reactor);
        }
    }
    void removeReactor(AcEditorReactor* reactor) override {
        sim::log_call("removeReactor(" + sim::object_name(reactor) + ")");
        auto& reactors = state().reactors;
        reactors.erase(std::remove(reactors.begin(), reactors.end(), reactor), reactors.end());
    }
};

class CommandStack : public AcEdCommandStack {
  public:
    Acad::ErrorStatus addCommand(const char* group, const char* globalName, const char* localName,
                                 int flags, AcRxFunctionPtr function, AcEdUIContext*, int fcode,
                                 HINSTANCE, AcEdCommand**) override {
        sim::log_call("addCommand(" + quote(group) + ", " + quote(globalName) + ", " +
                      quote(localName) + ", " + std::to_string(flags) + ", " +
                      sim::object_name(reinterpret_cast<const void*>(function)) + ", " +
                      std::to_string(fcode) + ")");
        if (sim::host::find_command(globalName) != nullptr) {
            return Acad::eDuplicateKey;
        }
        state().commands.push_back(Command{group, globalName, localName, flags, function, fcode});
        return Acad::eOk;
    }
    Acad::ErrorStatus removeGroup(const char* group) override {
        sim::log_call("removeGroup(" + quote(group) + ")");
        auto& commands = state().commands;
        auto before = commands.size();
        commands.erase(std::remove_if(commands.begin(), commands.end(),
                                      [&](const Command& c) { return c.group == group; }),
                       commands.end());
        return commands.size() != before ? Acad::eOk : Acad::eKeyNotFound;
    }
};

}  // namespace

AcRxObject* dynamicLinkerObject() {
    static DynamicLinker linker;
    return &linker;
}

AcRxObject* editorObject() {
    static Editor editor;
    return &editor;
}

AcRxObject* commandStackObject() {
    static CommandStack stack;
    return &stack;
}

}  // namespace sim::host::detail

AcEditorReactor::~AcEditorReactor() {
    sim::log_call("~AcEditorReactor(" + sim::object_name(this) + ")");
}
void AcEditorReactor::unknownCommand(const char*) {}
void AcEditorReactor::commandWillStart(const char*) {}
void AcEditorReactor::commandEnded(const char*) {}
void AcEditorReactor::commandCancelled(const char*) {}
void AcEditorReactor::commandFailed(const char*) {}
void AcEditorReactor::lispWillStart(const char*) {}
void AcEditorReactor::lispEnded() {}
void AcEditorReactor::lispCancelled() {}
void AcEditorReactor::beginClose() {}
void AcEditorReactor::beginQuit() {}

namespace sim::host {

using detail::state;

bool load_application(const std::string& path, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why != nullptr) {
            *why = reason;
        }
        return false;
    };
    std::string name = detail::baseName(path);
    if (find_application(name) != nullptr) {
        return fail(name + " is already loaded");
    }
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) {
        return fail("cannot load " + path + ": " + sim::win32::last_error_text());
    }
    auto entry = sim::win32::proc_as<AcRxEntryPointProc>(GetProcAddress(module, "acrxEntryPoint"));
    if (entry == nullptr) {
        FreeLibrary(module);
        return fail(path + " is no application: it exports no acrxEntryPoint");
    }
    auto version =
        sim::win32::proc_as<AcRxApiVersionProc>(GetProcAddress(module, "acrxGetApiVersion"));
    if (version != nullptr && version(detail::kHostApiVersion) != detail::kHostApiVersion) {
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
    if (send_message(loaded, AcRx::kInitAppMsg) != AcRx::kRetOK) {
        send_message(loaded, AcRx::kUnloadAppMsg);
        auto& apps = state().applications;
        apps.erase(
            std::find_if(apps.begin(), apps.end(), [&](auto& a) { return a.get() == &loaded; }));
        FreeLibrary(module);
        return fail(name + " refused to start");
    }
    send_message(loaded, AcRx::kLoadDwgMsg);
    return true;
}

bool unload_application(const std::string& name, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why != nullptr) {
            *why = reason;
        }
        return false;
    };
    Application* application = find_application(detail::baseName(name));
    if (application == nullptr) {
        return fail(detail::baseName(name) + " is not loaded");
    }
    if (!application->unlocked) {
        return fail(application->name + " is locked and cannot be unloaded");
    }
    if (send_message(*application, AcRx::kUnloadAppMsg) != AcRx::kRetOK) {
        return fail(application->name + " refused to unload");
    }
    auto& definitions = state().definitions;
    definitions.erase(std::remove_if(definitions.begin(), definitions.end(),
                                     [&](auto& d) { return d.application == application; }),
                      definitions.end());
    HMODULE module = application->module;
    auto& apps = state().applications;
    apps.erase(
        std::find_if(apps.begin(), apps.end(), [&](auto& a) { return a.get() == application; }));
    FreeLibrary(module);
    return true;
}

void unload_all_applications() {
    while (!state().applications.empty()) {
        Application* last = state().applications.back().get();
        last->unlocked = true;  // the host's end unloads locked applications too
        unload_application(last->name, nullptr);
    }
}

std::vector<Application*> applications() {
    std::vector<Application*> result;
    for (auto& application : state().applications) {
        result.push_back(application.get());
    }
    return result;
}

Application* find_application(const std::string& name) {
    std::string wanted = detail::baseName(name);
    for (auto& application : state().applications) {
        if (application->name == wanted) {
            return application.get();
        }
    }
    return nullptr;
}

int send_message(Application& application, int msg) {
    sim::log_call(std::string("acrxEntryPoint(") + detail::messageName(msg) + ", " +
                  application.name + ")");
    Application* outer = state().currentApplication;
    state().currentApplication = &application;
    int answer = application.entryPoint(msg, &application);
    state().currentApplication = outer;
    return answer;
}

void new_drawing() {
    std::vector<Application*> loaded = applications();
    for (Application* application : loaded) {
        send_message(*application, AcRx::kUnloadDwgMsg);
    }
    state().definitions.clear();
    ++state().drawings;
    for (Application* application : loaded) {
        send_message(*application, AcRx::kLoadDwgMsg);
    }
}

int drawing_count() {
    return state().drawings;
}

void fire_command_will_start(const char* name) {
    for (AcEditorReactor* reactor : std::vector<AcEditorReactor*>(state().reactors)) {
        reactor->commandWillStart(name);
    }
}

void fire_command_ended(const char* name) {
    for (AcEditorReactor* reactor : std::vector<AcEditorReactor*>(state().reactors)) {
        reactor->commandEnded(name);
    }
}

void fire_lisp_will_start(const char* firstLine) {
    for (AcEditorReactor* reactor : std::vector<AcEditorReactor*>(state().reactors)) {
        reactor->lispWillStart(firstLine);
    }
}

void fire_lisp_ended() {
    for (AcEditorReactor* reactor : std::vector<AcEditorReactor*>(state().reactors)) {
        reactor->lispEnded();
    }
}

std::vector<AcEditorReactor*> reactors() {
    return state().reactors;
}
std::vector<Command> commands() {
    return state().commands;
}

const Command* find_command(const std::string& name) {
    std::string wanted = detail::upper(name);
    for (const Command& command : state().commands) {
        if (detail::upper(command.globalName) == wanted) {
            return &command;
        }
    }
    return nullptr;
}

}  // namespace sim::host
