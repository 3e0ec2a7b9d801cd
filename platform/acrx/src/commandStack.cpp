// The host's command stack: the commands that applications add, in their groups.
#include <algorithm>

#include "hostState.h"

namespace host_runtime {
namespace {

class CommandStack : public AcEdCommandStack {
  public:
    AcRxClass* isA() const override { return hostClass("AcEdCommandStack"); }
    Acad::ErrorStatus addCommand(const char* group, const char* globalName, const char* localName,
                                 int flags, AcRxFunctionPtr function, AcEdUIContext*, int fcode,
                                 HINSTANCE, AcEdCommand**) override {
        SIM_LOG_CALL("addCommand(" + quoted(group) + ", " + quoted(globalName) + ", " +
                     quoted(localName) + ", " + std::to_string(flags) + ", " +
                     simplugin::name_in_log(reinterpret_cast<const void*>(function)) + ", " +
                     std::to_string(fcode) + ")");
        if (sim::host::find_command(globalName) != nullptr) {
            return Acad::eDuplicateKey;
        }
        state().commands.push_back(Command{group, globalName, localName, flags, function, fcode});
        return Acad::eOk;
    }
    Acad::ErrorStatus removeGroup(const char* group) override {
        SIM_LOG_CALL("removeGroup(" + quoted(group) + ")");
        auto& commands = state().commands;
        auto before = commands.size();
        commands.erase(std::remove_if(commands.begin(), commands.end(),
                                      [&](const Command& c) { return c.group == group; }),
                       commands.end());
        return commands.size() != before ? Acad::eOk : Acad::eKeyNotFound;
    }
};

}  // namespace

// The one stack is built on the first call and lasts until the process ends, so the pointer stays
// valid and the caller must not delete it.
AcRxObject* commandStackObject() {
    static CommandStack stack;
    return &stack;
}

}  // namespace host_runtime

namespace sim::host {

using host_runtime::state;

std::vector<Command> commands() {
    return state().commands;
}

const Command* find_command(const std::string& name) {
    std::string wanted = host_runtime::upper(name);
    for (const Command& command : state().commands) {
        if (host_runtime::upper(command.globalName) == wanted) {
            return &command;
        }
    }
    return nullptr;
}

}  // namespace sim::host
