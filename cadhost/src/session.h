// A command-line session of the host: input lines dispatched as commands or LISP, the
// applications that serve them, and the picker's answers.
#pragma once

#include <hostApi.h>
#include <qamPicker.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console.h"
#include "lineSource.h"
#include "lispEvaluator.h"
#include "pickerAnswer.h"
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

    // Where the lines that failed stand, each once: the start-up options first, in the order
    // they failed, then the input lines in their order; empty when every line ran.
    std::vector<std::string> failures() const;
    // The names of a kind that Tab completes.
    std::vector<std::string> names(NameKind kind) const;

  private:
    // Where a failed line stands: its line of the input, or 0 for a start-up option.
    struct Place {
        long line = 0;
        std::string text;
    };
    Place inputPlace() const;
    bool readInput(const std::string& prompt, std::string& line);
    std::string lostInConversion(const std::string& raw) const;
    bool nextLine(const std::string& prompt, std::string& line);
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

    // The host's own commands, and the names it knows (hostCommands.cpp).
    using CommandEnd = sim::host::CommandEnd;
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
    void feedCommandLines(const std::vector<std::string>& texts) override;
    bool applicationDefines(const std::string& name) override;
    bool callApplicationFunction(const std::string& name, lisp::Value& result) override;
    bool loadApplication(const std::string& path, std::string& why) override;
    bool unloadApplication(const std::string& name, std::string& why) override;
    std::vector<std::string> applicationNames() override;
    bool readLispFile(const std::string& path, std::string& text, std::string& why) override;

    // The answers typed ahead, and the prompts that take them (answerFrames.cpp).
    enum class PromptEnd { kAnswered, kEnded, kCancelled };
    PromptEnd readAnswer(const std::string& prompt, std::string& answer, bool spaces);
    bool readLine(const std::string& prompt, std::string& line, bool spaces) override;
    // Takes the next answer for a prompt from the frames, innermost first; false when they
    // hold none. A word, or with spaces the rest of the words; a fed text whole.
    bool takeAnswer(std::string& answer, bool spaces);
    void takeDrawingInput(const std::string& name);
    // Whether the host's command of the name, in capitals, takes input after its name.
    static bool takesInput(const std::string& name);
    // Puts the words after the first of the text that runs now before those left of its
    // line, for its prompts and then as the next command lines.
    void typeAhead(std::string words);
    Place failurePlace() const;
    void dropTypedAhead();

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
    // Where the prompts of commands take their answers before they read the input, as the
    // host takes what was typed ahead: the words after a command's name that no prompt has
    // taken yet, and the texts that a (command) call has not fed yet. Each text that runs
    // has a frame for its words; each (command) call one for its texts, beneath them.
    struct AnswerFrame {
        bool fed = false;
        std::deque<std::string> texts;  // of a (command) call's frame
        Place from;                     // where the text stands, for failures

        // The words of a text's frame, blanks between them as typed, are taken from the
        // front without copying what stays, so that a line of many words is taken in time
        // that grows with its length.
        void setWords(std::string words);
        void clearWords();
        bool hasWords() const;
        // Takes the next word.
        std::string nextWord();
        // Takes all the words left, trimmed.
        std::string restOfWords();
        // Whether the words left start a LISP expression, or a text that only LISP takes.
        bool restIsLisp() const;

      private:
        std::string mWords;
        std::size_t mAt = 0;  // where the words left start
    };
    std::vector<AnswerFrame> mAnswers;
    std::size_t mWordsFrame = 0;  // the frame of the text that runs now
    // Puts a frame on mAnswers for as long as it lives; then takes it away, with whatever
    // stands above it, and makes the frame of the text that ran before current again.
    class AnswerScope {
      public:
        AnswerScope(Session& session, AnswerFrame frame);
        ~AnswerScope();
        AnswerScope(const AnswerScope&) = delete;
        AnswerScope& operator=(const AnswerScope&) = delete;
        AnswerFrame& frame() { return mSession.mAnswers[mIndex]; }
        std::size_t index() const { return mIndex; }

      private:
        Session& mSession;
        std::size_t mIndex;
        std::size_t mWordsFrame;
    };
    std::vector<std::string> mStartupLisp;    // the files, in the order given
    std::vector<std::string> mKnownDrawings;  // opened in the session, as named, in order
    std::optional<std::string> mPendingLine;  // a line that the picker read and gave back
    std::vector<Place> mFailures;             // in order
    std::set<std::string> mFailed;
    int mFedDepth = 0;
    bool mQuit = false;
    bool mEndCommand = false;  // the session ends through END rather than QUIT
};

}  // namespace cadhost
