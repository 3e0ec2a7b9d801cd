#include "session.h"
#include "textUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <hostsim.h>
#include <simcore.h>

#include "lispReader.h"
#include "modulePath.h"
#include "pickerAnswer.h"

namespace cadhost {
namespace {

const char* const kCommandPrompt = "Command: ";
const char* const kMorePrompt = "(_> ";
const char* const kPickerPrompt = "Picker answer: ";

// How deep (command) may feed lines that feed lines again, as a LISP command that runs
// itself would forever.
constexpr int kMaxFedDepth = 16;
// How many texts of the picker's list a transcript shows.
constexpr std::size_t kListedTexts = 10;

// The host's own commands; those not handled in runHostCommand end at once.
const char* const kHostCommands[] = {"CIRCLE", "ERASE", "EXIT", "HELP",   "LINE",  "MOVE",
                                     "NEW",    "OPEN",  "QUIT", "REDRAW", "REGEN", "ZOOM"};

std::string firstLineOf(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::string joined(const std::vector<std::string>& names) {
    std::string result;
    for (const std::string& name : names) {
        result += (result.empty() ? "" : " ") + name;
    }
    return result.empty() ? "none" : result;
}

bool isHostCommand(const std::string& name) {
    for (const char* command : kHostCommands) {
        if (name == command) {
            return true;
        }
    }
    return false;
}

}  // namespace

Session::Session(Console& console, LineSource& source, std::unique_ptr<TextConverter> fromTerminal,
                 int codePage)
    : mConsole(console),
      mSource(source),
      mFromTerminal(std::move(fromTerminal)),
      mCodePage(codePage),
      mEvaluator(*this) {
    sim::host::set_output_sink([this](const std::string& text) { mConsole.print(text); });
    if (mSource.typed()) {
        // What the session printed must be on the terminal before the picker covers it.
        sim::picker::set_front_end([this, picker = sim::picker::terminal_front_end()](
                                       HWND parent, const std::vector<std::string>& texts) {
            mConsole.flush();
            return picker(parent, texts);
        });
    } else {
        sim::picker::set_front_end(
            [this](HWND, const std::vector<std::string>& texts) { return answerPicker(texts); });
    }
}

Session::~Session() {
    sim::picker::set_front_end(nullptr);
    sim::host::set_output_sink(nullptr);
}

void Session::start(const std::vector<std::string>& modules, const std::string& startupLisp) {
    for (const std::string& module : modules) {
        std::string why;
        if (!sim::host::load_application(resolveModulePath(module), &why)) {
            mConsole.message("Application not loaded: " + why);
            failAt(module);
        }
    }
    mStartupLisp = startupLisp;
    loadStartupLisp();
}

void Session::run() {
    std::string line;
    while (!mQuit && nextLine(kCommandPrompt, line)) {
        runLine(line);
        // The platform keeps a log and a transcript for tests; a session has no use for them.
        sim::clear_call_log();
        sim::host::clear_transcript();
    }
}

void Session::end() {
    sim::host::unload_all_applications();
    mConsole.endLine();
}

std::vector<std::string> Session::names(bool lispFunctions) const {
    std::vector<std::string> names;
    if (lispFunctions) {
        for (const std::string& name : lisp::Evaluator::builtinNames()) {
            names.push_back(lower(name));
        }
        for (const std::string& name : mEvaluator.definedNames()) {
            names.push_back(lower(name));
        }
        for (const sim::host::LispDefinition& definition : sim::host::lisp_definitions()) {
            names.push_back(definition.name);
        }
        return names;
    }
    names.assign(std::begin(kHostCommands), std::end(kHostCommands));
    for (const sim::host::Command& command : sim::host::commands()) {
        names.push_back(command.globalName);
    }
    for (const std::string& name : mEvaluator.definedNames()) {
        if (name.compare(0, 2, "C:") == 0) {
            names.push_back(name.substr(2));
        }
    }
    return names;
}

bool Session::readInput(const std::string& prompt, std::string& line) {
    while (true) {
        mConsole.endLine();
        if (mSource.typed()) {
            mConsole.flush();
        }
        std::string raw;
        if (!mSource.read(prompt, raw)) {
            return false;
        }
        if (mSource.typed()) {
            mConsole.typed();
        }
        if (!mFromTerminal) {
            line = raw;
            return true;
        }
        bool exact = true;
        line = mFromTerminal->convert(raw, &exact);
        if (exact) {
            return true;
        }
        if (!mSource.typed()) {
            mConsole.echo(prompt, line);
        }
        mConsole.message("The line holds characters that code page " + std::to_string(mCodePage) +
                         " has not; it is left out.");
        fail();
    }
}

bool Session::nextLine(const std::string& prompt, std::string& line) {
    if (mPendingLine) {
        line = *mPendingLine;
        mPendingLine.reset();
        return true;
    }
    return readInput(prompt, line);
}

void Session::runLine(const std::string& line) {
    std::string text = trimmed(line);
    if (text.empty() || text[0] == ';') {
        return;
    }
    if (!mSource.typed()) {
        mConsole.echo(kCommandPrompt, text);
    }
    PickerAnswer answer;
    std::string why;
    switch (readPickerAnswer(text, answer, why)) {
        case AnswerLine::kAnswer:
            mConsole.message("No picker is open to take the answer " + text + ".");
            fail();
            return;
        case AnswerLine::kMalformed:
            mConsole.message("Not a command: " + why + ".");
            fail();
            return;
        case AnswerLine::kNoAnswer:
            break;
    }
    if (text[0] == '(') {
        runLispLines(text);
    } else {
        runCommand(text);
    }
}

void Session::runLispLines(const std::string& firstLine) {
    std::string text = firstLine;
    lisp::ReadResult read = lisp::readForms(text);
    while (read.status == lisp::ReadResult::Status::kIncomplete) {
        std::string more;
        if (!nextLine(kMorePrompt, more)) {
            break;
        }
        if (mSource.cancelled()) {
            return;
        }
        if (!mSource.typed()) {
            mConsole.echo(kMorePrompt, more);
        }
        text += "\n" + more;
        read = lisp::readForms(text);
    }
    if (read.status != lisp::ReadResult::Status::kComplete) {
        mConsole.message("; error: " + read.error);
        fail();
        return;
    }
    evaluateLine(firstLine, read.forms);
}

void Session::dispatch(const std::string& text) {
    std::string line = trimmed(text);
    if (line.empty()) {
        return;
    }
    if (line[0] != '(') {
        runCommand(line);
        return;
    }
    lisp::ReadResult read = lisp::readForms(line);
    if (read.status != lisp::ReadResult::Status::kComplete) {
        mConsole.message("; error: " + read.error);
        fail();
        return;
    }
    evaluateLine(firstLineOf(line), read.forms);
}

void Session::evaluateLine(const std::string& firstLine, const std::vector<lisp::Value>& forms) {
    sim::host::fire_lisp_will_start(firstLine.c_str());
    try {
        lisp::Value value;
        for (const lisp::Value& form : forms) {
            value = mEvaluator.evaluate(form);
        }
        mConsole.print(lisp::printed(value));
    } catch (const lisp::LispError& error) {
        sim::host::fire_lisp_ended();
        // An error in a line that (command) fed ends the LISP expression that fed it too.
        if (mFedDepth > 0) {
            throw;
        }
        mConsole.message(std::string("; error: ") + error.what());
        fail();
        return;
    }
    sim::host::fire_lisp_ended();
}

void Session::runCommand(const std::string& text) {
    std::string name = lisp::upper(text);
    if (isHostCommand(name)) {
        sim::host::fire_command_will_start(name.c_str());
        runHostCommand(name);
        sim::host::fire_command_ended(name.c_str());
        return;
    }
    if (const sim::host::Command* found = sim::host::find_command(name); found != nullptr) {
        sim::host::Command command = *found;  // the command may change the command stack
        sim::host::fire_command_will_start(command.globalName.c_str());
        if (command.function != nullptr) {
            command.function();
        }
        sim::host::fire_command_ended(command.globalName.c_str());
        return;
    }
    std::string function = "C:" + name;
    if (mEvaluator.defines(function) || sim::host::find_lisp_definition(function) != nullptr) {
        evaluateLine("(" + function + ")",
                     {lisp::Value::ofList({lisp::Value::ofSymbol(function)})});
        return;
    }
    mConsole.message("Unknown command \"" + name + "\".  Type HELP for a list of commands.");
    fail();
}

void Session::runHostCommand(const std::string& name) {
    if (name == "NEW" || name == "OPEN") {
        newDrawing();
    } else if (name == "QUIT" || name == "EXIT") {
        mQuit = true;
    } else if (name == "HELP") {
        showHelp();
    } else if (name == "REGEN") {
        mConsole.message("Regenerating model.");
    }
}

void Session::newDrawing() {
    sim::host::new_drawing();
    mEvaluator.clear();
    mConsole.message("Drawing" + std::to_string(sim::host::drawing_count()) +
                     " is the current drawing.");
    loadStartupLisp();
}

void Session::showHelp() {
    std::vector<std::string> applicationCommands;
    for (const sim::host::Command& command : sim::host::commands()) {
        applicationCommands.push_back(command.globalName);
    }
    std::vector<std::string> lispCommands;
    std::vector<std::string> lispFunctions;
    for (const std::string& name : mEvaluator.definedNames()) {
        if (name.compare(0, 2, "C:") == 0) {
            lispCommands.push_back(name.substr(2));
        } else {
            lispFunctions.push_back(lower(name));
        }
    }
    std::vector<std::string> builtins;
    for (const std::string& name : lisp::Evaluator::builtinNames()) {
        builtins.push_back(lower(name));
    }
    std::vector<std::string> applicationFunctions;
    for (const sim::host::LispDefinition& definition : sim::host::lisp_definitions()) {
        applicationFunctions.push_back(definition.name);
    }
    mConsole.message("Commands of the host: " +
                     joined({std::begin(kHostCommands), std::end(kHostCommands)}));
    mConsole.message("Commands of applications: " + joined(applicationCommands));
    mConsole.message("LISP commands: " + joined(lispCommands));
    mConsole.message("LISP functions of the host: " + joined(builtins));
    mConsole.message("LISP functions of applications: " + joined(applicationFunctions));
    mConsole.message("LISP functions defined here: " + joined(lispFunctions));
    mConsole.message("Applications: " + joined(applicationNames()));
}

void Session::loadStartupLisp() {
    if (mStartupLisp.empty()) {
        return;
    }
    std::ifstream file(mStartupLisp, std::ios::binary);
    if (!file) {
        mConsole.message("Cannot read the LISP file " + mStartupLisp + ": " + std::strerror(errno) +
                         ".");
        failAt(mStartupLisp);
        return;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (mFromTerminal) {
        bool exact = true;
        text = mFromTerminal->convert(text, &exact);
        if (!exact) {
            mConsole.message(mStartupLisp + " holds characters that code page " +
                             std::to_string(mCodePage) + " has not.");
            failAt(mStartupLisp);
        }
    }
    lisp::ReadResult read = lisp::readForms(text);
    if (read.status != lisp::ReadResult::Status::kComplete) {
        mConsole.message(mStartupLisp + ": ; error: " + read.error);
        failAt(mStartupLisp);
        return;
    }
    for (const lisp::Value& form : read.forms) {
        try {
            mEvaluator.evaluate(form);
        } catch (const lisp::LispError& error) {
            mConsole.message(mStartupLisp + ": ; error: " + error.what());
            failAt(mStartupLisp);
        }
    }
}

sim::picker::Answer Session::answerPicker(const std::vector<std::string>& texts) {
    showPickerList(texts);
    std::string line;
    while (nextLine(kPickerPrompt, line)) {
        std::string text = trimmed(line);
        if (text.empty() || text[0] == ';') {
            continue;
        }
        PickerAnswer answer;
        std::string why;
        switch (readPickerAnswer(text, answer, why)) {
            case AnswerLine::kNoAnswer:
                mConsole.message(std::string("The picker expected an answer (") +
                                 kPickerAnswerForms + "), not \"" + text + "\"; it is cancelled.");
                fail();
                mPendingLine = line;
                return {};
            case AnswerLine::kMalformed:
                mConsole.echo(kPickerPrompt, text);
                mConsole.message("The picker is cancelled: " + why + ".");
                fail();
                return {};
            case AnswerLine::kAnswer: {
                mConsole.echo(kPickerPrompt, text);
                sim::picker::Answer chosen = applyPickerAnswer(answer, texts, why);
                if (!why.empty()) {
                    mConsole.message("The picker is cancelled: " + why + ".");
                    fail();
                }
                return chosen;
            }
        }
    }
    mConsole.message("The input ended where the picker expected an answer; it is cancelled.");
    fail();
    return {};
}

void Session::showPickerList(const std::vector<std::string>& texts) {
    if (texts.empty()) {
        mConsole.message("Picker: no texts");
        return;
    }
    mConsole.message("Picker: " + std::to_string(texts.size()) +
                     (texts.size() == 1 ? " text" : " texts") + ", the most recent first");
    for (std::size_t i = 0; i < texts.size() && i < kListedTexts; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%4zu  ", i + 1);
        mConsole.message(number + texts[i]);
    }
    if (texts.size() > kListedTexts) {
        mConsole.message("      ... and " + std::to_string(texts.size() - kListedTexts) + " more");
    }
}

void Session::fail() {
    failAt(mSource.position());
}

void Session::failAt(const std::string& where) {
    if (mFailures.empty() || mFailures.back() != where) {
        mFailures.push_back(where);
    }
}

void Session::print(const std::string& text) {
    mConsole.print(text);
}

void Session::feedCommandLine(const std::string& text) {
    if (mFedDepth >= kMaxFedDepth) {
        throw lisp::LispError("command lines nested too deep");
    }
    struct Depth {
        int& depth;
        ~Depth() { --depth; }
    } depth{++mFedDepth};
    mConsole.echo(kCommandPrompt, text);
    dispatch(text);
}

bool Session::applicationDefines(const std::string& name) {
    return sim::host::find_lisp_definition(name) != nullptr;
}

bool Session::callApplicationFunction(const std::string& name, lisp::Value& result) {
    const sim::host::LispDefinition* definition = sim::host::find_lisp_definition(name);
    if (definition == nullptr) {
        return false;
    }
    sim::host::LispResult answer;
    try {
        answer = sim::host::invoke_lisp_function(*definition);
    } catch (const std::exception& error) {
        throw lisp::LispError(name + " failed: " + error.what());
    }
    switch (answer.kind) {
        case sim::host::LispResult::kString:
            result = lisp::Value::ofString(answer.text);
            break;
        case sim::host::LispResult::kInt:
            result = lisp::Value::ofInteger(answer.value);
            break;
        case sim::host::LispResult::kVoid:
            result = lisp::Value::nothing();
            break;
        case sim::host::LispResult::kNil:
        case sim::host::LispResult::kNone:
            result = lisp::Value::nil();
            break;
    }
    return true;
}

bool Session::loadApplication(const std::string& path, std::string& why) {
    return sim::host::load_application(resolveModulePath(path), &why);
}

bool Session::unloadApplication(const std::string& name, std::string& why) {
    std::string wanted =
        sim::host::find_application(name) != nullptr ? name : applicationName(name);
    return sim::host::unload_application(wanted, &why);
}

std::vector<std::string> Session::applicationNames() {
    std::vector<std::string> names;
    for (const sim::host::Application* application : sim::host::applications()) {
        names.push_back(application->name);
    }
    return names;
}

}  // namespace cadhost
