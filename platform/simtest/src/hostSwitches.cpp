// The host run time's switches and records, kept in the test plug-in: the host asks them
// through the hooks that the entry simtest_host_plugin gives it, and hands the plug-in what
// only the host can do or see.
#include <map>
#include <set>

#include "hostPlugin.h"
#include "simtestHost.h"

namespace simtest::host {
namespace {

// Set by the host when it first makes its state; constant-initialised, so that the host may
// hand it over before this library's own initialisation has run.
const simplugin::HostInternals* gInternals = nullptr;

struct HostSwitches {
    std::set<std::string> failingDefunNames;
    std::set<int> failingRegFuncCodes;
    std::map<std::string, AcRxClass*> hiddenClasses;
    bool recordTranscript = false;
    std::string transcript;
    int uiInits = 0;
};

HostSwitches& switches() {
    static HostSwitches instance;
    return instance;
}

// The host's offer; asking the host for its registry makes its state, and so the offer.
const simplugin::HostInternals& internals() {
    if (gInternals == nullptr) {
        acrxSysRegistry();
    }
    return *gInternals;
}

bool defunNameFails(const char* name) {
    return switches().failingDefunNames.count(name) != 0;
}

bool regFuncCodeFails(int code) {
    return switches().failingRegFuncCodes.count(code) != 0;
}

void recordPrinted(const std::string& text) {
    if (switches().recordTranscript) {
        switches().transcript += text;
    }
}

void countUiInit() {
    ++switches().uiInits;
}

constexpr simplugin::HostHooks kHooks = {defunNameFails, regFuncCodeFails, recordPrinted,
                                         countUiInit};

// An object of a class that none of the host's services derives from.
class ForeignObject : public AcRxObject {
  public:
    AcRxClass* isA() const override {
        static AcRxClass kind("AcDbDatabase", AcRxObject::desc());
        return &kind;
    }
};

}  // namespace

void reset() {
    internals().resetSession();
    switches() = HostSwitches{};
    clear_call_log();
}

void unload_all_applications() {
    internals().unloadAllApplications();
}

int send_message(Application& application, int msg) {
    return internals().sendMessage(application, msg);
}

void new_drawing() {
    sim::host::close_drawing();
    sim::host::open_drawing();
}

int service_dependencies(const std::string& name) {
    return internals().serviceDependencies(name);
}

int live_services() {
    return internals().liveServices();
}

void set_function_code(int code) {
    internals().setFunctionCode(code);
}

LispResult lisp_result() {
    return internals().lispResult();
}

LispResult run_lisp_call(const LispDefinition& definition) {
    LispResult result;
    sim::host::run_lisp_line("(" + definition.name + ")", [&definition, &result] {
        result = sim::host::invoke_lisp_function(definition);
        return sim::host::LispEnd::kEnded;
    });
    return result;
}

void record_transcript(bool on) {
    switches().recordTranscript = on;
}

const std::string& transcript() {
    return switches().transcript;
}

void clear_transcript() {
    switches().transcript.clear();
}

std::vector<AcEditorReactor*> reactors() {
    return internals().editorReactors();
}

int ui_init_count() {
    return switches().uiInits;
}

HWND main_window() {
    return internals().hostWindow();
}

void fail_defun_name(const std::string& name) {
    switches().failingDefunNames.insert(name);
}

void fail_regfunc_code(int code) {
    switches().failingRegFuncCodes.insert(code);
}

void replace_service(const std::string& key, AcRxObject* object) {
    AcRxDictionary* registry = internals().registry();
    if (object == nullptr) {
        registry->remove(key.c_str());
    } else {
        registry->atPut(key.c_str(), object);
    }
}

AcRxObject* foreign_object() {
    static ForeignObject object;
    return &object;
}

void hide_class(const std::string& name, bool hidden) {
    AcRxDictionary* classes = internals().classDictionary();
    auto& hiddenClasses = switches().hiddenClasses;
    if (hidden) {
        if (AcRxObject* found = classes->remove(name.c_str()); found != nullptr) {
            hiddenClasses[name] = static_cast<AcRxClass*>(found);
        }
    } else if (auto found = hiddenClasses.find(name); found != hiddenClasses.end()) {
        classes->atPut(name.c_str(), found->second);
        hiddenClasses.erase(found);
    }
}

std::string quote(const std::string& text) {
    return internals().quoted(text);
}

}  // namespace simtest::host

extern "C" SIMTEST_API const simplugin::HostHooks* simtest_host_plugin(
    const simplugin::HostInternals* internals) {
    simtest::host::gInternals = internals;
    return &simtest::host::kHooks;
}
