// The host's command line: the notifications around each command and LISP line it runs,
// in the order the host sends them.
#include "hostState.h"

namespace sim::host {
namespace {

using host_runtime::notify;

void commandEnded(const std::string& name, CommandEnd end) {
    switch (end) {
        case CommandEnd::kEnded:
            notify("commandEnded(" + host_runtime::quoted(name) + ")",
                   &AcEditorReactor::commandEnded, name.c_str());
            break;
        case CommandEnd::kCancelled:
            notify("commandCancelled(" + host_runtime::quoted(name) + ")",
                   &AcEditorReactor::commandCancelled, name.c_str());
            break;
        case CommandEnd::kFailed:
        case CommandEnd::kUnknown:
            notify("commandFailed(" + host_runtime::quoted(name) + ")",
                   &AcEditorReactor::commandFailed, name.c_str());
            break;
    }
}

void lispCancelled() {
    notify("lispCancelled()", &AcEditorReactor::lispCancelled);
}

}  // namespace

CommandEnd run_host_command(const std::string& name, const HostCommand& command) {
    host_runtime::fireCommandWillStart(name.c_str());
    CommandEnd end = CommandEnd::kEnded;
    try {
        if (command) {
            end = command();
        }
    } catch (...) {
        commandEnded(name, CommandEnd::kFailed);
        throw;
    }
    // A command cannot be unknown once it has started: that is a failure.
    if (end == CommandEnd::kUnknown) {
        end = CommandEnd::kFailed;
    }
    commandEnded(name, end);
    return end;
}

CommandEnd run_command(const std::string& name) {
    const Command* found = find_command(name);
    if (found == nullptr) {
        notify("unknownCommand(" + host_runtime::quoted(name) + ")",
               &AcEditorReactor::unknownCommand, name.c_str());
        return CommandEnd::kUnknown;
    }
    Command command = *found;  // the command may change the command stack
    return run_host_command(command.globalName, [&command] {
        if (command.function != nullptr) {
            command.function();
        }
        return CommandEnd::kEnded;
    });
}

LispEnd run_lisp_line(const std::string& firstLine, const LispEvaluation& evaluate) {
    host_runtime::fireLispWillStart(firstLine.c_str());
    LispEnd end = LispEnd::kEnded;
    try {
        if (evaluate) {
            end = evaluate();
        }
    } catch (...) {
        lispCancelled();
        throw;
    }
    if (end == LispEnd::kCancelled) {
        lispCancelled();
    } else {
        notify("lispEnded()", &AcEditorReactor::lispEnded);
    }
    return end;
}

}  // namespace sim::host
