// A command-line session of the host: input lines dispatched as commands or LISP, the
// applications that serve them, and the picker's answers.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pickersim.h>

#include "console.h"
#include "lineSource.h"
#include "lispEvaluator.h"
#include "textConverter.h"

namespace cadhost {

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

    // Loads the modules into the first drawing, then evaluates the start-up LISP file.
    void start(const std::vector<std::string>& modules, const std::string& startupLisp);
    // Runs input lines until the source ends or a line ends the session.
    void run();
    // Unloads every application, as the host does when it ends.
    void end();

    // Where the lines that failed stand, in order; empty when every line ran.
    const std::vector<std::string>& failures() const { return mFailures; }
    // The names that a user may type: commands, or LISP functions.
    std::vector<std::string> names(bool lispFunctions) const;

  private:
    bool readInput(const std::string& prompt, std::string& line);
    bool nextLine(const std::string& prompt, std::string& line);
    void runLine(const std::string& line);
    void runLispLines(const std::string& firstLine);
    void dispatch(const std::string& text);
    void evaluateLine(const std::string& firstLine, const std::vector<lisp::Value>& forms);
    void runCommand(const std::string& text);
    void runHostCommand(const std::string& name);
    void newDrawing();
    void showHelp();
    void loadStartupLisp();
    sim::picker::Answer answerPicker(const std::vector<std::string>& texts);
    void showPickerList(const std::vector<std::string>& texts);
    void fail();
    void failAt(const std::string& where);

    void print(const std::string& text) override;
    void feedCommandLine(const std::string& text) override;
    bool applicationDefines(const std::string& name) override;
    bool callApplicationFunction(const std::string& name, lisp::Value& result) override;
    bool loadApplication(const std::string& path, std::string& why) override;
    bool unloadApplication(const std::string& name, std::string& why) override;
    std::vector<std::string> applicationNames() override;

    Console& mConsole;
    LineSource& mSource;
    std::unique_ptr<TextConverter> mFromTerminal;
    int mCodePage;
    lisp::Evaluator mEvaluator;
    std::string mStartupLisp;
    std::optional<std::string> mPendingLine;  // a line that the picker read and gave back
    std::vector<std::string> mFailures;
    int mFedDepth = 0;
    bool mQuit = false;
};

}  // namespace cadhost
