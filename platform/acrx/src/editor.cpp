// The host's editor with its reactors, and the notifications it sends them.
#include <algorithm>

#include "hostState.h"

namespace host_runtime {
namespace {

// The host's own objects know their class directly: a lookup through the class
// dictionary would be logged as if a module had made it, and cached for the process.
class Editor : public AcEditor {
  public:
    AcRxClass* isA() const override { return hostClass("AcEditor"); }
    void addReactor(AcEditorReactor* reactor) override {
        SIM_LOG_CALL("addReactor(" + simplugin::name_in_log(reactor) + ")");
        auto& reactors = state().reactors;
        if (std::find(reactors.begin(), reactors.end(), reactor) == reactors.end()) {
            reactors.push_back(reactor);
        }
    }
    void removeReactor(AcEditorReactor* reactor) override {
        SIM_LOG_CALL("removeReactor(" + simplugin::name_in_log(reactor) + ")");
        auto& reactors = state().reactors;
        reactors.erase(std::remove(reactors.begin(), reactors.end(), reactor), reactors.end());
    }
};

}  // namespace

AcRxObject* editorObject() {
    static Editor editor;
    return &editor;
}

}  // namespace host_runtime

AcEditorReactor::~AcEditorReactor() {
    SIM_LOG_CALL("~AcEditorReactor(" + simplugin::name_in_log(this) + ")");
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

namespace host_runtime {

std::vector<AcEditorReactor*> notifying(const std::string& notification) {
    trace(notification);
    // A copy, since a reactor may add or remove reactors as it hears the notification.
    return state().reactors;
}

}  // namespace host_runtime

namespace host_runtime {

void fireCommandWillStart(const char* name) {
    notify("commandWillStart(" + quoted(name) + ")", &AcEditorReactor::commandWillStart, name);
}

void fireLispWillStart(const char* firstLine) {
    notify("lispWillStart(" + quoted(firstLine) + ")", &AcEditorReactor::lispWillStart, firstLine);
}

}  // namespace host_runtime

namespace sim::host {

using host_runtime::state;

}  // namespace sim::host

namespace host_runtime {

std::vector<AcEditorReactor*> editorReactors() {
    return state().reactors;
}

}  // namespace host_runtime
