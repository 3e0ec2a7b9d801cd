#include "session.h"

#include <hostApi.h>

#include <algorithm>
#include <new>
#include <utility>

#include "hostSystem.h"
#include "inputFile.h"
#include "interruption.h"
#include "lispReader.h"
#include "modulePath.h"
#include "pickerAnswer.h"
#include "textUtil.h"

namespace cadhost {
namespace {

// How deep (command) may feed lines that feed lines again, as a LISP command that runs
// itself would forever.
constexpr int kMaxFedDepth = 16;

// What Ctrl-R at the command prompt runs, as a LISP line typed there would.
constexpr char kPickerCall[] = "(torvel)";

std::string firstLineOf(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// The line with each NUL byte as ^@, as a terminal shows the key that types it.
std::string nulsShown(const std::string& line) {
    std::string shown;
    for (char c : line) {
        if (c == '\0') {
            shown += "^@";
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace

Session::Session(Console& console, LineSource& source, std::unique_ptr<TextConverter> fromTerminal,
                 int codePage, qam::picker::TerminalHeight pickerHeight)
    : mConsole(console),
      mSource(source),
      mFromTerminal(std::move(fromTerminal)),
      mCodePage(codePage),
      mFileNames(codePage, fileSystemEncoding()),
      mLisp(static_cast<lisp::LispHost&>(*this)) {
    followDrawing();
    // Ctrl-C cancels the LISP expression that runs, and SIGINT a script's; a script's reads
    // go on through it.
    catchInterruptions(!mSource.typed());
    sim::host::set_output_sink([this](const std::string& text) { mConsole.print(text); });
    if (mSource.typed()) {
        // The picker shows and matches texts with the conversions of the command line.
        qam::picker::TerminalEncoding encoding;
        encoding.codePage = mCodePage;
        encoding.toTerminal = [this](const std::string& text) {
            return mConsole.forTerminal(text);
        };
        if (mFromTerminal) {
            encoding.fromTerminal = [this](const std::string& typed) {
                bool exact = true;
                std::string text = mFromTerminal->convert(typed, &exact);
                return exact ? std::optional<std::string>(text) : std::nullopt;
            };
        }
        qam::picker::FrontEnd picker = terminalPicker(encoding, pickerHeight);
        // What the session printed must be on the terminal before the picker covers it. The
        // text chosen goes to the input history, so that Up brings it back to edit.
        qam::picker::use_front_end(
            [this, picker = std::move(picker)](const qam::picker::Request& request) {
                mConsole.flush();
                qam::picker::Request asked = request;
                if (mLineFilter) {
                    asked.filter = *mLineFilter;
                }
                qam::picker::Answer answer = picker(asked);
                mSource.typedAhead(answer.typedAfter);
                // Ctrl-R's text goes on the line, and into the input history once it runs
                // as a typed line.
                if (answer.chosen && !mLineFilter) {
                    mSource.remember(mConsole.forTerminal(*answer.chosen));
                }
                return answer;
            });
    } else {
        // The picker opens in the middle of a LISP evaluation (a module's function such as
        // torvel calls it), and answerPicker reads its answer from the input right there.
        qam::picker::use_front_end(
            [this](const qam::picker::Request& request) { return answerPicker(request.texts); });
    }
}

Session::~Session() {
    qam::picker::use_front_end(nullptr);
    sim::host::set_output_sink(nullptr);
    sim::host::set_trace_sink(nullptr);
}

void Session::traceMessages() {
    sim::host::set_trace_sink(
        [this](const std::string& line) { mConsole.message("Trace: " + line); });
}

void Session::start(const std::vector<std::string>& modules,
                    const std::vector<std::string>& startupLisp) {
    for (const std::string& module : modules) {
        std::string why;
        if (!loadModuleFile(module, why)) {
            mConsole.message("Application not loaded: " + why);
            failAt({0, "--module " + module});
        }
    }
    mStartupLisp = startupLisp;
    loadStartupLisp();
}

void Session::run() {
    std::string line;
    while (!mQuit && nextCommandLine(line)) {
        runLine(line);
        mLisp.release();
    }
}

void Session::end() {
    sim::host::end_host(!mEndCommand);
    mConsole.endLine();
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
        bool exact = true;
        line = mFromTerminal ? mFromTerminal->convert(raw, &exact) : raw;
        // The host and its modules take a line as a C string, which a NUL would end: the line
        // would run cut there.
        bool nul = raw.find('\0') != std::string::npos;
        // A line refused does not enter the input history, where Up would bring it back to
        // be refused again, in this session and the next.
        if (exact && !nul) {
            mSource.remember(raw);
            return true;
        }
        if (!mSource.typed()) {
            mConsole.echo(prompt, nulsShown(line));
        }
        mConsole.message("The line holds " +
                         (nul ? std::string("a NUL byte, shown as ^@, which no line may hold")
                              : lostInConversion(raw)) +
                         "; the line is left out.");
        failAt(inputPlace());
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

// Ctrl-R opens the picker at the command prompt, and at no prompt of a command or of LISP.
bool Session::nextCommandLine(std::string& line) {
    mSource.pickLinesWith([this](const std::string& typed) { return pickForLine(typed); });
    bool read = nextLine(kCommandPrompt, line);
    mSource.pickLinesWith(nullptr);
    return read;
}

// Ctrl-R: (torvel) runs through the host's line loop as the LISP line would (so that the
// module, which never records its own call, hears it start), with its picker starting on
// the line typed so far as the filter. The text chosen is for the user to edit and run.
std::optional<std::string> Session::pickForLine(const std::string& typed) {
    mConsole.typed();  // the source has ended the line being typed on the screen
    std::string filter = typed;
    if (mFromTerminal) {
        filter = mFromTerminal->convert(typed);
    }
    std::optional<std::string> chosen;
    bool picker = !refuseWithoutDrawing();
    if (picker && !mLisp.current().defines("TORVEL") && !applicationDefines("TORVEL")) {
        // Without the module (--no-module) nothing defines the picker's function.
        mConsole.message("Ctrl-R opens no picker: no application defines (torvel).");
        picker = false;
    }
    if (picker) {
        lisp::ReadResult call = lisp::readForms(kPickerCall);
        lisp::Evaluator& evaluator = mLisp.current();
        mLineFilter = filter;
        struct FilterScope {
            std::optional<std::string>& filter;
            ~FilterScope() { filter.reset(); }
        } scope{mLineFilter};
        try {
            sim::host::run_lisp_line(kPickerCall, [&call, &evaluator, &chosen] {
                lisp::Value value = evaluator.evaluate(call.forms.front());
                if (value.kind == lisp::Value::Kind::kString) {
                    chosen = value.text;
                }
                return sim::host::LispEnd::kEnded;
            });
        } catch (const lisp::LispError& error) {
            mConsole.message(std::string("; error: ") + error.what());
        } catch (const std::bad_alloc&) {
            mConsole.message("; error: out of memory");
        }
    }
    mConsole.endLine();
    mConsole.flush();
    if (!chosen) {
        return std::nullopt;
    }
    return mConsole.forTerminal(*chosen);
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
    runTyped(text, true);
}

// Runs a trimmed text as runText does; then whatever followed a command's name on it and no
// prompt took runs as the next command lines, as the host takes what was typed ahead: each
// word a command, shown at the command prompt as it starts, and a LISP expression the rest.
void Session::runTyped(const std::string& text, bool fromInput) {
    TypeAhead::Scope scope = mTypeAhead.words(failurePlace());
    runText(text, fromInput);
    while (!mQuit && mTypeAhead.hasWords()) {
        std::string next = mTypeAhead.nextCommandLine();
        mConsole.echo(kCommandPrompt, next);
        runText(next, fromInput);
    }
}

// Runs a trimmed text as a LISP expression or a command. The LISP expression of an input
// line may go on over the next lines of the input; one that (command) fed must be whole.
void Session::runText(const std::string& text, bool fromInput) {
    if (text[0] == '!' && text.size() > 1) {
        // !NAME shows what the LISP expression NAME gives, as the host's prompt does; a
        // space ends a name, and the words after it are typed ahead.
        std::string rest;
        std::string shown = text[1] == '(' ? text : takeFirstWord(text, rest);
        lisp::ReadResult read = lisp::readForms(shown.substr(1));
        if (read.status == lisp::ReadResult::Status::kComplete && read.forms.size() == 1) {
            if (!refuseWithoutDrawing()) {
                mTypeAhead.add(std::move(rest));
                evaluateLine(shown, read.forms);
            }
            return;
        }
    }
    if (text[0] == '"' || text.compare(0, 2, "'(") == 0) {
        mConsole.message(std::string(text[0] == '"' ? "A string" : "A quoted list") +
                         " is no command: " + text + ". A LISP expression starts with \"(\".");
        fail();
        return;
    }
    if (text[0] != '(') {
        runCommand(text);
        return;
    }
    std::string lines = text;
    Place began = inputPlace();
    // The text is read once it may be whole, not again at every line that continues it.
    lisp::FormScanner scanner;
    scanner.add(lines);
    bool continued = false;
    while (fromInput && scanner.open()) {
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
        lines += "\n";
        lines += more;
        scanner.add("\n");
        scanner.add(more);
        continued = true;
    }
    lisp::ReadResult read = lisp::readForms(lines);
    if (read.status != lisp::ReadResult::Status::kComplete) {
        // An expression that the input ended inside of is the fault of the line it began at.
        bool unfinished = read.status == lisp::ReadResult::Status::kIncomplete && continued;
        mConsole.message("; error: " + read.error +
                         (unfinished
                              ? " (the expression began at line " + std::to_string(began.line) + ")"
                              : ""));
        if (unfinished) {
            failAt(began);
        } else {
            fail();
        }
        return;
    }
    if (refuseWithoutDrawing()) {
        return;
    }
    evaluateLine(firstLineOf(text), read.forms);
}

void Session::evaluateLine(const std::string& firstLine, const std::vector<lisp::Value>& forms) {
    // The line is evaluated to its end in the drawing where it started, even when it opens,
    // switches or closes drawings.
    lisp::Evaluator& evaluator = mLisp.current();
    try {
        sim::host::run_lisp_line(firstLine, [this, &evaluator, &forms] {
            lisp::Value value;
            for (const lisp::Value& form : forms) {
                value = evaluator.evaluate(form);
            }
            // On a line of its own, so that the value of a line that (command) fed does not
            // run into the value of the expression that fed it.
            mConsole.print(lisp::printed(value));
            mConsole.endLine();
            return sim::host::LispEnd::kEnded;
        });
    } catch (const lisp::LispError& error) {
        // An error in a line that (command) fed ends the LISP expression that fed it too.
        if (mFedDepth > 0) {
            throw;
        }
        if (auto* cancel = dynamic_cast<const lisp::LispCancelled*>(&error);
            cancel != nullptr && cancel->interrupted() && mSource.typed()) {
            mConsole.terminalShowed();
        }
        mConsole.message(std::string("; error: ") + error.what());
        fail();
        mTypeAhead.dropAll();
    } catch (const std::bad_alloc&) {
        if (mFedDepth > 0) {
            throw lisp::LispError("out of memory");
        }
        mConsole.message("; error: out of memory");
        fail();
        mTypeAhead.dropAll();
    }
}

// Runs a command in any case: the host's own, one that an application added, or a LISP
// command C:NAME. A space ends the command's name as Enter does: the words after it are the
// answers to its prompts.
void Session::runCommand(const std::string& typed) {
    std::string rest;
    std::string name = upper(takeFirstWord(typed, rest));
    mTypeAhead.add(std::move(rest));
    if (runHostCommand(name)) {
        return;
    }
    if (refuseWithoutDrawing()) {
        return;
    }
    const sim::host::Command* found = sim::host::find_command(name);
    std::string function = "C:" + name;
    if (found == nullptr && (mLisp.current().defines(function) ||
                             sim::host::find_lisp_definition(function) != nullptr)) {
        evaluateLine("(" + function + ")",
                     {lisp::Value::ofList({lisp::Value::ofSymbol(function)})});
        return;
    }
    std::string shown = found != nullptr ? found->globalName : name;
    try {
        if (sim::host::run_command(name) == sim::host::CommandEnd::kUnknown) {
            mConsole.message("Unknown command \"" + name +
                             "\".  Type HELP for a list of commands.");
            fail();
        }
    } catch (const std::exception& error) {
        mConsole.message(shown + " failed: " + error.what());
        fail();
    }
}

void Session::loadStartupLisp() {
    for (const std::string& path : mStartupLisp) {
        loadStartupFile(path);
    }
}

// Evaluates a start-up LISP file in the current drawing. An error in a form fails it and
// the file goes on; memory running out, or Ctrl-C, ends the file.
void Session::loadStartupFile(const std::string& path) {
    auto failed = [this, &path](const std::string& error) {
        mConsole.message(mFileNames.shown(path) + ": ; error: " + error);
        failAt({0, "--load-lisp " + path});
    };
    try {
        std::string text;
        std::string why;
        if (!readLispFileAt(path, text, why)) {
            mConsole.message("LISP file not loaded: " + why + ".");
            failAt({0, "--load-lisp " + path});
            return;
        }
        lisp::ReadResult read = lisp::readForms(text);
        if (read.status != lisp::ReadResult::Status::kComplete) {
            failed(read.error);
            return;
        }
        for (const lisp::Value& form : read.forms) {
            try {
                mLisp.current().evaluate(form);
            } catch (const lisp::LispCancelled& cancel) {
                failed(cancel.what());
                return;
            } catch (const lisp::LispError& error) {
                failed(error.what());
            }
        }
    } catch (const std::bad_alloc&) {
        failed("out of memory");
    }
}

// Answers the picker from the input while the LISP expression that opened it is still being
// evaluated: the answer is the next line of the script. A line that is no answer cancels
// the picker and is kept for the session to run once that expression has ended.
qam::picker::Answer Session::answerPicker(const PickerTexts& texts) {
    listPickerTexts(mConsole, texts);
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
                failAt(inputPlace());
                mPendingLine = line;
                return {};
            case AnswerLine::kMalformed:
                mConsole.echo(kPickerPrompt, text);
                mConsole.message("The picker is cancelled: " + why + ".");
                failAt(inputPlace());
                return {};
            case AnswerLine::kAnswer: {
                mConsole.echo(kPickerPrompt, text);
                qam::picker::Answer chosen = applyPickerAnswer(answer, texts, why);
                if (!why.empty()) {
                    mConsole.message("The picker is cancelled: " + why + ".");
                    failAt(inputPlace());
                }
                return chosen;
            }
        }
    }
    mConsole.message("The input ended where the picker expected an answer; it is cancelled.");
    failAt(inputPlace());
    return {};
}

void Session::fail() {
    failAt(failurePlace());
}

void Session::failAt(const Place& where) {
    if (!mFailed.insert(where.text).second) {
        return;
    }
    // A failure is mostly of the latest line; one of an earlier line (one that a picker's
    // answer outlived) goes back to its place.
    auto after =
        std::upper_bound(mFailures.begin(), mFailures.end(), where.line,
                         [](long line, const Place& failed) { return line < failed.line; });
    mFailures.insert(after, where);
}

std::vector<std::string> Session::failures() const {
    std::vector<std::string> places;
    for (const Place& failed : mFailures) {
        places.push_back(failed.text);
    }
    return places;
}

Place Session::inputPlace() const {
    return {mSource.lineNumber(), mSource.position()};
}

Place Session::failurePlace() const {
    const Place* place = mTypeAhead.place();
    return place != nullptr ? *place : inputPlace();
}

// Reads the answer to a prompt: the next one typed ahead or fed, shown at the prompt, or else
// the next input line. Ctrl-C, or ^C on a line of a script, cancels the prompt.
PromptEnd Session::readAnswer(const std::string& prompt, std::string& answer, bool spaces) {
    if (mTypeAhead.takeAnswer(answer, spaces)) {
        mConsole.echo(prompt, answer);
        return PromptEnd::kAnswered;
    }
    if (!nextLine(prompt, answer)) {
        return PromptEnd::kEnded;
    }
    if (mSource.cancelled()) {
        return PromptEnd::kCancelled;  // the terminal has shown it
    }
    if (!mSource.typed()) {
        mConsole.echo(prompt, answer);
        if (trimmed(answer) == kScriptedCancel) {
            mConsole.message("*Cancel*");
            return PromptEnd::kCancelled;
        }
    }
    return PromptEnd::kAnswered;
}

bool Session::readLine(const std::string& asked, std::string& line, bool spaces) {
    // A prompt's leading line breaks ask for a line of its own, which it has here anyway.
    std::string prompt = asked.substr(std::min(asked.find_first_not_of('\n'), asked.size()));
    // A line read anew is taken whole, spaces and all, so that a recalled text can be edited.
    switch (readAnswer(prompt, line, spaces)) {
        case PromptEnd::kAnswered:
            return true;
        case PromptEnd::kEnded:
            // The expression that asked must not go on with no answer as if one were given
            // (RE would run the recalled text unedited): the end cancels the prompt, as a
            // command's prompt is cancelled there.
            mConsole.message("*Cancel*");
            throw lisp::LispCancelled();
        case PromptEnd::kCancelled:
            // Cancelling the prompt cancels the LISP expression that asked, as in the host.
            throw lisp::LispCancelled();
    }
    return false;
}

void Session::print(const std::string& text) {
    mConsole.print(text);
}

void Session::feedCommandLines(const std::vector<std::string>& texts) {
    if (texts.empty()) {
        return;
    }
    if (mFedDepth >= kMaxFedDepth) {
        throw lisp::LispError("command lines nested too deep");
    }
    struct Depth {
        int& depth;
        ~Depth() { --depth; }
    } depth{++mFedDepth};
    TypeAhead::Scope scope = mTypeAhead.fed(texts, failurePlace());
    // The texts that the prompts of the commands run here do not take run in turn.
    std::string text;
    while (scope.nextFedText(text)) {
        mConsole.echo(kCommandPrompt, text);
        if (std::string line = trimmed(text); !line.empty()) {
            runTyped(line, false);
        }
    }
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
    return loadModuleFile(mFileNames.fromHost(path), why);
}

// The module's name is the application's, which LISP and the modules see in the code page;
// its folder is the system's alone.
bool Session::loadModuleFile(const std::string& path, std::string& why) {
    if (path.empty()) {
        why = "no module is named";
        return false;
    }
    std::string resolved = resolveModulePath(path);
    std::string name = resolved.substr(resolved.find_last_of(kFolderSeparators) + 1);
    if (std::string inCodePage; !mFileNames.toHost(name, inCodePage)) {
        why = "cannot load " + mFileNames.shown(path) + ": its name holds the character " +
              mFileNames.firstMissing(name) + ", which code page " + std::to_string(mCodePage) +
              " has not";
        return false;
    }
    if (sim::host::load_application(resolved, &why)) {
        return true;
    }
    why = mFileNames.shown(why);
    if (resolved == path && !namesFolder(path)) {
        why += " (looked for in the current folder, beside cadhost and in " CADHOST_MODULE_FOLDER
               " from there)";
    }
    return false;
}

bool Session::unloadApplication(const std::string& name, std::string& why) {
    std::string system = mFileNames.fromHost(name);
    std::string wanted =
        sim::host::find_application(system) != nullptr ? system : applicationName(system);
    if (sim::host::unload_application(wanted, &why)) {
        return true;
    }
    why = mFileNames.shown(why);
    return false;
}

bool Session::readLispFile(const std::string& path, std::string& text, std::string& why) {
    return readLispFileAt(mFileNames.fromHost(path), text, why);
}

bool Session::readLispFileAt(const std::string& path, std::string& text, std::string& why) {
    if (path.empty()) {
        why = "no file is named";
        return false;
    }
    if (!readInputFile(path, text, why)) {
        why = mFileNames.shown(why);
        return false;
    }
    if (mFromTerminal) {
        bool exact = true;
        std::string converted = mFromTerminal->convert(text, &exact);
        if (!exact) {
            why = mFileNames.shown(path) + " holds " + lostInConversion(text);
            return false;
        }
        text = std::move(converted);
    }
    return true;
}

// Names what the conversion of the input to the host's code page loses first: a byte that
// is no character of the input's encoding, or a character that the code page has not.
std::string Session::lostInConversion(const std::string& raw) const {
    if (std::string byte = mFromTerminal->firstInvalidByte(raw); !byte.empty()) {
        return "the byte " + byte + ", which is no character of " + mFromTerminal->source();
    }
    return "the character " + mFromTerminal->firstMissing(raw) + ", which code page " +
           std::to_string(mCodePage) + " has not";
}

std::vector<std::string> Session::applicationNames() {
    return nameLists().applications;
}

}  // namespace cadhost
