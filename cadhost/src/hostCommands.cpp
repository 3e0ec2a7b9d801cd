// The host's own commands, and the names that HELP lists and Tab completes.
#include <hostApi.h>

#include <algorithm>
#include <iterator>

#include "session.h"
#include "textUtil.h"

namespace cadhost {
namespace {

// The host's own commands; those that hostCommand does not name end at once.
const char* const kHostCommands[] = {
    "CIRCLE", "CLOSE", "CONFIG", "DRAWINGS", "END",    "ERASE", "EXIT", "HELP",   "LINE", "MOVE",
    "NEW",    "OPEN",  "QSAVE",  "QUIT",     "REDRAW", "REGEN", "SAVE", "SWITCH", "ZOOM"};
// Those that run with no drawing open.
const char* const kWithoutDrawing[] = {"CONFIG", "DRAWINGS", "END",  "EXIT",
                                       "HELP",   "NEW",      "OPEN", "QUIT"};

template <std::size_t N>
bool isIn(const char* const (&names)[N], const std::string& name) {
    for (const char* listed : names) {
        if (name == listed) {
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
// commandWillStart and commandEnded, commandCancelled or commandFailed; false when the host
// has no command of the name.
bool Session::runHostCommand(const std::string& name) {
    if (!isIn(kHostCommands, name)) {
        return false;
    }
    if (!isIn(kWithoutDrawing, name) && refuseWithoutDrawing()) {
        mAnswers[mWordsFrame].clearWords();  // the answers of a command that did not start
        return true;
    }
    switch (sim::host::run_host_command(name, [this, &name] { return hostCommand(name); })) {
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

Session::CommandEnd Session::hostCommand(const std::string& name) {
    if (takesInput(name)) {
        takeDrawingInput(name);
        return CommandEnd::kEnded;
    }
    if (name == "NEW") {
        return openDrawing({});
    }
    if (name == "OPEN" || name == "SWITCH") {
        std::string drawing;
        CommandEnd answered = commandAnswer(
            name == "OPEN" ? "Drawing to open: " : "Drawing to make current: ", drawing);
        if (answered != CommandEnd::kEnded) {
            return answered;
        }
        return name == "OPEN" ? openDrawing(drawing) : switchDrawing(drawing);
    }
    if (name == "CLOSE") {
        return closeDrawing();
    }
    if (name == "DRAWINGS") {
        listDrawings();
    } else if (name == "SAVE" || name == "QSAVE") {
        sim::host::broadcast_message(AcRx::kSaveMsg);
        mConsole.message(sim::host::current_drawing() + " is saved.");
    } else if (name == "CONFIG") {
        sim::host::broadcast_message(AcRx::kCfgMsg);
        mConsole.message("The configuration is unchanged.");
    } else if (name == "QUIT" || name == "EXIT") {
        mQuit = true;
    } else if (name == "END") {
        mQuit = true;
        mEndCommand = true;
    } else if (name == "HELP") {
        showHelp();
    } else if (name == "REGEN") {
        mConsole.message("Regenerating model.");
    }
    return CommandEnd::kEnded;
}

// Reads the answer to a command's prompt, spaces and all, as readAnswer does. A cancel
// cancels the command, as the end of the input does; an empty answer fails it.
Session::CommandEnd Session::commandAnswer(const std::string& prompt, std::string& answer) {
    switch (readAnswer(prompt, answer, true)) {
        case PromptEnd::kEnded:
            mConsole.message("*Cancel*");
            return CommandEnd::kCancelled;
        case PromptEnd::kCancelled:
            return CommandEnd::kCancelled;
        case PromptEnd::kAnswered:
            break;
    }
    answer = trimmed(answer);
    if (answer.empty()) {
        mConsole.message("No drawing was named.");
        return CommandEnd::kFailed;
    }
    return CommandEnd::kEnded;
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
    if (auto found = mDrawingLisp.find(upper(closed)); found != mDrawingLisp.end()) {
        mClosedLisp.push_back(std::move(found->second));
        mDrawingLisp.erase(found);
    }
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

void Session::followDrawing() {
    std::string current = sim::host::current_drawing();
    if (current.empty()) {
        mEvaluator = &mNoDrawing;
        return;
    }
    std::unique_ptr<lisp::Evaluator>& lisp = mDrawingLisp[upper(current)];
    if (!lisp) {
        // A drawing is current first when it opens.
        if (std::find(mKnownDrawings.begin(), mKnownDrawings.end(), current) ==
            mKnownDrawings.end()) {
            mKnownDrawings.push_back(current);
        }
        lisp::LispHost& host = *this;
        lisp = std::make_unique<lisp::Evaluator>(host);
    }
    mEvaluator = lisp.get();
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
    names.hostCommands.assign(std::begin(kHostCommands), std::end(kHostCommands));
    for (const sim::host::Command& command : sim::host::commands()) {
        names.applicationCommands.push_back(command.globalName);
    }
    for (const std::string& name : mEvaluator->definedNames()) {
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

std::vector<std::string> Session::names(NameKind kind) const {
    if (kind == NameKind::kOpenDrawings) {
        return sim::host::drawings();
    }
    if (kind == NameKind::kKnownDrawings) {
        return mKnownDrawings;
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
            bool whole = application || mEvaluator->takesNoArguments(name);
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
