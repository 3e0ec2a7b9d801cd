// A command-line session of the host: input lines dispatched as commands or LISP, the
// applications that serve them, and the picker's answers.
#pragma once

#include <hostApi.h>
#include <qamPicker.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console.h"
#include "drawingLisp.h"
#include "fileNames.h"
#include "hostCommandTable.h"
#include "lineSource.h"
#include "lispEvaluator.h"
#include "pickerAnswer.h"
#include "textConverter.h"
#include "typeAhead.h"

namespace cadhost {

// The prompts of the command line; a transcript shows each line it echoes after its prompt.
inline constexpr char kCommandPrompt[] = "Command: ";
inline constexpr char kMorePrompt[] = "(_> ";
inline constexpr char kPickerPrompt[] = "Picker answer: ";
// What a user types at a prompt of a command or of getstring to cancel it, in a script:
// Ctrl-C at a terminal.
inline constexpr char kScriptedCancel[] = "^C";

// The names that a user may type, by kind, in the order HELP lists them.
struct NameLists {
    std::vector<std::string> hostCommands;
    std::vector<std::string> applicationCommands;
    std::vector<std::string> lispCommands;          // of the functions C:NAME, without the "C:"
    std::vector<std::string> hostFunctions;         // in small letters
    std::vector<std::string> applicationFunctions;  // as the applications spelled them
    std::vector<std::string> lispFunctions;         // defined here, in small letters, no C:NAME
    std::vector<std::string> applications;
};

// The host's line loop: each input line runs as a command or as LISP in the current
// drawing's LISP, with the words typed after a command's name as the answers to its prompts.
class Session : private lisp::LispHost, private HostActions {
  public:
    // fromTerminal converts input lines and files to the host's code page; none takes them
    // as they are. The session shows on the console everything that applications print,
    // and answers the picker from the source's lines unless the user types them.
    Session(Console& console, LineSource& source, std::unique_ptr<TextConverter> fromTerminal,
            int codePage, qam::picker::TerminalHeight pickerHeight = {});
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Shows on the console every message that applications are sent and every editor
    // notification, from now on.
    void traceMessages();
    // Loads the modules into the first drawing, then evaluates the start-up LISP file.
    void start(const std::vector<std::string>& modules,
               const std::vector<std::string>& startupLisp);
    // Runs input lines until the source ends or a line ends the session.
    void run();
    // Ends the host as QUIT does (as END does after END): the applications hear that it
    // quits, every drawing closes, every application is unloaded.
    void end();

    // Where the lines that failed stand, each once: the start-up options first, in the order
    // they failed, then the input lines in their order; empty when every line ran.
    std::vector<std::string> failures() const;
    // The names of a kind that Tab completes; for kArgumentOf, from the row of the host
    // command that the word names (in any case), none when it has no such row or completes nothing.
    std::optional<std::vector<std::string>> names(NameKind kind, const std::string& word) const;

  private:
    Place inputPlace() const;
    bool readInput(const std::string& prompt, std::string& line);
    std::string lostInConversion(const std::string& raw) const;
    bool nextLine(const std::string& prompt, std::string& line);
    bool nextCommandLine(std::string& line);
    std::optional<std::string> pickForLine(const std::string& typed);
    void runLine(const std::string& line);
    void runTyped(const std::string& text, bool fromInput);
    void runText(const std::string& text, bool fromInput);
    void evaluateLine(const std::string& firstLine, const std::vector<lisp::Value>& forms);
    void runCommand(const std::string& typed);
    void loadStartupLisp();
    void loadStartupFile(const std::string& path);
    qam::picker::Answer answerPicker(const PickerTexts& texts);
    void fail();
    void failAt(const Place& where);
    // Where the text that runs now stands: the line it came from, even when its prompts have
    // read lines after it since.
    Place failurePlace() const;

    // The host's own commands, and the names it knows (hostCommands.cpp).
    using CommandEnd = sim::host::CommandEnd;
    bool runHostCommand(const std::string& name);
    // Makes the LISP of the current drawing current.
    void followDrawing();
    bool refuseWithoutDrawing();
    NameLists nameLists() const;

    PromptEnd readAnswer(const std::string& prompt, std::string& answer, bool spaces) override;
    void message(const std::string& text) override;
    void takeDrawingInput(const std::string& command) override;
    CommandEnd openDrawing(const std::string& name) override;
    CommandEnd switchDrawing(const std::string& name) override;
    CommandEnd closeDrawing() override;
    void listDrawings() override;
    void saveDrawing() override;
    void configure() override;
    void quitSession() override;
    void endSession() override;
    void showHelp() override;

    void print(const std::string& text) override;
    void feedCommandLines(const std::vector<std::string>& texts) override;
    bool applicationDefines(const std::string& name) override;
    bool callApplicationFunction(const std::string& name, lisp::Value& result) override;
    bool loadApplication(const std::string& path, std::string& why) override;
    bool unloadApplication(const std::string& name, std::string& why) override;
    std::vector<std::string> applicationNames() override;
    bool readLispFile(const std::string& path, std::string& text, std::string& why) override;
    bool readLine(const std::string& prompt, std::string& line, bool spaces) override;
    // What loadApplication and readLispFile do with a name of the system's (FileNames),
    // such as the command line gives; the LISP functions give theirs in the code page.
    bool loadModuleFile(const std::string& path, std::string& why);
    bool readLispFileAt(const std::string& path, std::string& text, std::string& why);

    Console& mConsole;
    LineSource& mSource;
    std::unique_ptr<TextConverter> mFromTerminal;
    int mCodePage;
    FileNames mFileNames;
    DrawingLisp mLisp;
    // Where the prompts of commands take their answers before they read the input.
    TypeAhead mTypeAhead;
    std::vector<std::string> mStartupLisp;    // the files, in the order given
    std::optional<std::string> mPendingLine;  // a line that the picker read and gave back
    // While Ctrl-R's picker is open: the filter it starts with, in the code page.
    std::optional<std::string> mLineFilter;
    std::vector<Place> mFailures;  // in order
    std::set<std::string> mFailed;
    int mFedDepth = 0;
    bool mQuit = false;
    bool mEndCommand = false;  // the session ends through END rather than QUIT
};

}  // namespace cadhost
