// A command-line session of the host: input lines dispatched as commands or LISP, the
// applications that serve them, and the picker's answers.
#pragma once

#include <pickersim.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console.h"
#include "lineSource.h"
#include "lispEvaluator.h"
#include "textConverter.h"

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

class Session : private lisp::LispHost {
  public:
    // fromTerminal converts input lines and files to the host's code page; none takes them
    // as they are. The session shows on the console everything that applications print,
    // and answers the picker from the source's lines unless the user types them.
    Session(Console& console, LineSource& source, std::unique_ptr<TextConverter> fromTerminal,
            int codePage);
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

    // Where the lines that failed stand, in order; empty when every line ran.
    const std::vector<std::string>& failures() const { return mFailures; }
    // The names that Tab completes: commands, or LISP functions.
    std::vector<std::string> names(bool lispFunctions) const;

  private:
    bool readInput(const std::string& prompt, std::string& line);
    bool nextLine(const std::string& prompt, std::string& line);
    void runLine(const std::string& line);
    void runTyped(const std::string& text, bool fromInput);
    void runText(const std::string& text, bool fromInput);
    void evaluateLine(const std::string& firstLine, const std::vector<lisp::Value>& forms);
    void runCommand(const std::string& typed);
    void loadStartupLisp();
    void loadStartupFile(const std::string& path);
    sim::picker::Answer answerPicker(const std::vector<std::string>& texts);
    void fail();
    void failAt(const std::string& where);

    // The host's own commands, and the names it knows (hostCommands.cpp).
    enum class CommandEnd { kEnded, kCancelled, kFailed };
    bool runHostCommand(const std::string& name);
    CommandEnd hostCommand(const std::string& name);
    CommandEnd commandAnswer(const std::string& prompt, std::string& answer);
    CommandEnd openDrawing(const std::string& name);
    CommandEnd closeDrawing();
    CommandEnd switchDrawing(const std::string& name);
    void listDrawings();
    // The LISP of the current drawing, made when the drawing is first current.
    void followDrawing();
    bool refuseWithoutDrawing();
    void showHelp();
    NameLists nameLists() const;

    void print(const std::string& text) override;
    void feedCommandLine(const std::string& text) override;
    void endCommandCall() override;
    // Whether the host's command of the name, in capitals, takes input after its name.
    static bool takesInput(const std::string& name);
    bool applicationDefines(const std::string& name) override;
    bool callApplicationFunction(const std::string& name, lisp::Value& result) override;
    bool loadApplication(const std::string& path, std::string& why) override;
    bool unloadApplication(const std::string& name, std::string& why) override;
    std::vector<std::string> applicationNames() override;
    bool readLine(const std::string& prompt, std::string& line, bool spaces) override;
    bool readLispFile(const std::string& path, std::string& text, std::string& why) override;

    Console& mConsole;
    LineSource& mSource;
    std::unique_ptr<TextConverter> mFromTerminal;
    int mCodePage;
    // Each drawing has its own LISP symbols and functions. With no drawing open the current
    // LISP is mNoDrawing, in which nothing is evaluated.
    lisp::Evaluator mNoDrawing;
    std::map<std::string, std::unique_ptr<lisp::Evaluator>> mDrawingLisp;  // by name, capitals
    // The LISP of drawings closed during the line that runs now, which may be evaluating in it.
    std::vector<std::unique_ptr<lisp::Evaluator>> mClosedLisp;
    lisp::Evaluator* mEvaluator;
    // What followed a command's name on its line that no prompt of the command has taken.
    std::string mTypeAhead;
    std::vector<std::string> mStartupLisp;    // the files, in the order given
    std::optional<std::string> mPendingLine;  // a line that the picker read and gave back
    std::vector<std::string> mFailures;
    int mFedDepth = 0;
    std::optional<std::string> mFedInputFor;  // the drawing command that takes fed input
    bool mQuit = false;
    bool mEndCommand = false;  // the session ends through END rather than QUIT
};

}  // namespace cadhost
