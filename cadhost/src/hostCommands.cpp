// The host's own commands, and the names that HELP lists and Tab completes.
#include <iterator>

#include <hostsim.h>

#include "session.h"
#include "textUtil.h"

namespace cadhost {
namespace {

// The host's own commands; those that runHostCommand does not name end at once.
const char* const kHostCommands[] = {"CIRCLE", "ERASE", "EXIT", "HELP",   "LINE",  "MOVE",
                                     "NEW",    "OPEN",  "QUIT", "REDRAW", "REGEN", "ZOOM"};

bool isHostCommand(const std::string& name) {
    for (const char* command : kHostCommands) {
        if (name == command) {
            return true;
        }
    }
    return false;
}

std::string joined(const std::vector<std::string>& names) {
    std::string result;
    for (const std::string& name : names) {
        result += (result.empty() ? "" : " ") + name;
    }
    return result.empty() ? "none" : result;
}

}  // namespace

// Runs the host's own command of the name, in capitals, between the reactors'
// commandWillStart and commandEnded; false when the host has no command of the name.
bool Session::runHostCommand(const std::string& name) {
    if (!isHostCommand(name)) {
        return false;
    }
    sim::host::fire_command_will_start(name.c_str());
    if (name == "NEW" || name == "OPEN") {
        newDrawing();
    } else if (name == "QUIT" || name == "EXIT") {
        mQuit = true;
    } else if (name == "HELP") {
        showHelp();
    } else if (name == "REGEN") {
        mConsole.message("Regenerating model.");
    }
    sim::host::fire_command_ended(name.c_str());
    return true;
}

void Session::newDrawing() {
    sim::host::new_drawing();
    mEvaluator.clear();
    mConsole.message("Drawing" + std::to_string(sim::host::drawing_count()) +
                     " is the current drawing.");
    loadStartupLisp();
}

void Session::showHelp() {
    NameLists names = nameLists();
    mConsole.message("Commands of the host: " + joined(names.hostCommands));
    mConsole.message("Commands of applications: " + joined(names.applicationCommands));
    mConsole.message("LISP commands: " + joined(names.lispCommands));
    mConsole.message("LISP functions of the host: " + joined(names.hostFunctions));
    mConsole.message("LISP functions of applications: " + joined(names.applicationFunctions));
    mConsole.message("LISP functions defined here: " + joined(names.lispFunctions));
    mConsole.message("Applications: " + joined(names.applications));
}

NameLists Session::nameLists() const {
    NameLists names;
    names.hostCommands.assign(std::begin(kHostCommands), std::end(kHostCommands));
    for (const sim::host::Command& command : sim::host::commands()) {
        names.applicationCommands.push_back(command.globalName);
    }
    for (const std::string& name : mEvaluator.definedNames()) {
        if (name.compare(0, 2, "C:") == 0) {
            names.lispCommands.push_back(name.substr(2));
        } else {
            names.lispFunctions.push_back(lower(name));
        }
    }
    for (const std::string& name : lisp::Evaluator::builtinNames()) {
        names.hostFunctions.push_back(lower(name));
    }
    for (const sim::host::LispDefinition& definition : sim::host::lisp_definitions()) {
        names.applicationFunctions.push_back(definition.name);
    }
    for (const sim::host::Application* application : sim::host::applications()) {
        names.applications.push_back(application->name);
    }
    return names;
}

std::vector<std::string> Session::names(bool lispFunctions) const {
    NameLists lists = nameLists();
    std::vector<std::string> names;
    auto add = [&names](const std::vector<std::string>& more) {
        names.insert(names.end(), more.begin(), more.end());
    };
    if (!lispFunctions) {
        add(lists.hostCommands);
        add(lists.applicationCommands);
        add(lists.lispCommands);
        return names;
    }
    add(lists.hostFunctions);
    add(lists.applicationFunctions);
    add(lists.lispFunctions);
    // A LISP command is a function too: (c:to) runs TO.
    for (const std::string& command : lists.lispCommands) {
        names.push_back("c:" + lower(command));
    }
    return names;
}

}  // namespace cadhost
