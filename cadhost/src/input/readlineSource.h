// Lines typed at a terminal, with GNU Readline's line editing and input history.
#pragma once

#include <csignal>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "inputHistory.h"
#include "lineSource.h"

namespace cadhost {

class ReadlineSource : public LineSource {
  public:
    // Tab completes the names: command names at the start of a line, LISP function names
    // after an opening parenthesis, drawing names after SWITCH and OPEN. The input history
    // starts with the history file's lines and each line typed is added to it; with no
    // file it lasts for the session. makeHistoryFolder: the file's folder is made when it
    // is missing. What the history file has to tell is said on standard error.
    ReadlineSource(NameProvider names, std::string historyFile, bool makeHistoryFolder);
    ~ReadlineSource() override;
    ReadlineSource(const ReadlineSource&) = delete;
    ReadlineSource& operator=(const ReadlineSource&) = delete;

    // Ctrl-C cancels the line being typed and gives an empty line; Ctrl-D at an empty line
    // ends the input. A line that holds line ends (a block pasted at once) gives its lines
    // one by one, each shown after the prompt as if typed.
    bool read(const std::string& prompt, std::string& line) override;
    bool typed() const override { return true; }
    std::string position() const override;
    long lineNumber() const override { return mLineNumber; }
    bool cancelled() const override { return mCancelled; }
    // Up brings the line back, as it does a typed one.
    void remember(const std::string& line) override;
    // Readline's own reverse search of the input history moves from Ctrl-R to Alt-R.
    void pickLinesWith(LinePicker picker) override;
    void typedAhead(const std::string& keys) override { mKeysAhead += keys; }

  private:
    void addToHistory(const std::string& line);

    InputHistory mHistory;
    // The lines of a pasted block still to give.
    std::deque<std::string> mPasted;
    // interruptionCount() when the block was pasted.
    unsigned mPastedInterruptions = 0;
    // Keys for Readline to read before the terminal's, one by one.
    std::string mKeysAhead;
    long mLineNumber = 0;
    // What SIGXFSZ did before the source ignored it.
    struct sigaction mSavedFileSizeAction = {};
    bool mCancelled = false;
};

}  // namespace cadhost
