// What the host's own commands do to the session, and the names that HELP lists and Tab
// completes.
#include <hostApi.h>

#include <algorithm>

#include "session.h"
#include "textUtil.h"

namespace cadhost {
namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string result;
    for (const std::string& name : names) {
        result += (result.empty() ? "" : " ") + name;
    }
    return result.empty() ? "none" : result;
}

}  // namespace

// Runs the host's own command of the name, in capitals, between the reactors'
// commandWillStart and commandEnded, commandCancelled or commandFailed; false when the host
// has no command of the name.
bool Session::runHostCommand(const std::string& name) {
    const HostCommandEntry* command = findHostCommand(name);
    if (command == nullptr) {
        return false;
    }
    if (command->needs == Needs::kDrawing && refuseWithoutDrawing()) {
        mTypeAhead.dropWords();  // the answers of a command that did not start
        return true;
    }
    switch (sim::host::run_host_command(name, [this, command] { return command->run(*this); })) {
        case CommandEnd::kEnded:
        case CommandEnd::kUnknown:
            break;
        case CommandEnd::kFailed:
            fail();
            break;
        case CommandEnd::kCancelled:
            // A command that (command) fed cancels the LISP expression that fed it too.
            if (mFedDepth > 0) {
                throw lisp::LispCancelled();
            }
            break;
    }
    return true;
}

void Session::message(const std::string& text) {
    mConsole.message(text);
}

// A drawing command here takes every answer typed after its name, and the texts after it in
// the (command) call that started it up to an empty one, as they would be at its prompts.
void Session::takeDrawingInput(const std::string& command) {
    for (const std::string& text : mTypeAhead.takeDrawingInput()) {
        mConsole.echo(command + " input: ", text);
    }
}

// Opens the drawing of the name, or a new one, with LISP of its own that starts with the
// start-up file.
Session::CommandEnd Session::openDrawing(const std::string& name) {
    std::string opened = sim::host::open_drawing(name);
    if (opened.empty()) {
        mConsole.message(name + " is open already; SWITCH " + name + " makes it current.");
        return CommandEnd::kFailed;
    }
    followDrawing();
    mConsole.message(opened + " is the current drawing.");
    loadStartupLisp();
    return CommandEnd::kEnded;
}

Session::CommandEnd Session::closeDrawing() {
    std::string closed = sim::host::current_drawing();
    sim::host::close_drawing();
    mLisp.close(closed);
    followDrawing();
    std::string current = sim::host::current_drawing();
    mConsole.message(closed + " is closed; " +
                     (current.empty() ? "no drawing is open. NEW or OPEN opens one."
                                      : current + " is the current drawing."));
    return CommandEnd::kEnded;
}

Session::CommandEnd Session::switchDrawing(const std::string& name) {
    if (!sim::host::switch_drawing(name)) {
        mConsole.message("No drawing named " + name + " is open; DRAWINGS lists them.");
        return CommandEnd::kFailed;
    }
    followDrawing();
    mConsole.message(sim::host::current_drawing() + " is the current drawing.");
    return CommandEnd::kEnded;
}

void Session::listDrawings() {
    std::string current = sim::host::current_drawing();
    std::string list;
    for (const std::string& drawing : sim::host::drawings()) {
        list += (list.empty() ? "" : ", ") + drawing + (drawing == current ? " (current)" : "");
    }
    mConsole.message(list.empty() ? std::string("No drawing is open.") : "Open drawings: " + list);
}

void Session::saveDrawing() {
    sim::host::broadcast_message(AcRx::kSaveMsg);
    mConsole.message(sim::host::current_drawing() + " is saved.");
}

void Session::configure() {
    sim::host::broadcast_message(AcRx::kCfgMsg);
    mConsole.message("The configuration is unchanged.");
}

void Session::quitSession() {
    mQuit = true;
}

void Session::endSession() {
    mQuit = true;
    mEndCommand = true;
}

void Session::followDrawing() {
    mLisp.follow(sim::host::current_drawing());
}

// Says that the line needs a drawing when none is open, and counts it as failed.
bool Session::refuseWithoutDrawing() {
    if (sim::host::drawing_count() > 0) {
        return false;
    }
    mConsole.message("No drawing is open; NEW or OPEN opens one.");
    fail();
    return true;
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
    for (const HostCommandEntry& command : hostCommands()) {
        names.hostCommands.push_back(command.name);
    }
    std::sort(names.hostCommands.begin(), names.hostCommands.end());
    for (const sim::host::Command& command : sim::host::commands()) {
        names.applicationCommands.push_back(command.globalName);
    }
    for (const std::string& name : mLisp.current().definedNames()) {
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
        names.applications.push_back(mFileNames.shown(application->name));
    }
    return names;
}

std::optional<std::vector<std::string>> Session::names(NameKind kind,
                                                       const std::string& word) const {
    if (kind == NameKind::kArgumentOf) {
        const HostCommandEntry* entry = findHostCommand(upper(word));
        switch (entry == nullptr ? Completes::kNothing : entry->completes) {
            case Completes::kNothing:
                return std::nullopt;
            case Completes::kOpenDrawings:
                return sim::host::drawings();
            case Completes::kKnownDrawings:
                return mLisp.knownDrawings();
        }
        return std::nullopt;
    }
    NameLists lists = nameLists();
    std::vector<std::string> names;
    auto add = [&names](const std::vector<std::string>& more) {
        names.insert(names.end(), more.begin(), more.end());
    };
    if (kind == NameKind::kCommands) {
        add(lists.hostCommands);
        add(lists.applicationCommands);
        add(lists.lispCommands);
        return names;
    }
    // A function that takes no arguments completes to its whole call, closing parenthesis
    // and all. An application's function is handed no arguments here.
    auto addCalls = [this, &names](const std::vector<std::string>& more, bool application) {
        for (const std::string& name : more) {
            bool whole = application || mLisp.current().takesNoArguments(name);
            names.push_back(whole ? name + ")" : name);
        }
    };
    addCalls(lists.hostFunctions, false);
    addCalls(lists.applicationFunctions, true);
    addCalls(lists.lispFunctions, false);
    // A LISP command is a function too: (c:to) runs TO.
    std::vector<std::string> commands;
    for (const std::string& command : lists.lispCommands) {
        commands.push_back("c:" + lower(command));
    }
    addCalls(commands, false);
    return names;
}

}  // namespace cadhost
