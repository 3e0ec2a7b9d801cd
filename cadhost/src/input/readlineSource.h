// Lines typed at a terminal, with GNU Readline's line editing and input history.
#pragma once

#include <string>

#include "inputHistory.h"
#include "typedSource.h"

namespace cadhost {

class ReadlineSource : public TypedSource {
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

    // Readline's own reverse search of the input history moves from Ctrl-R to Alt-R.
    void pickLinesWith(LinePicker picker) override;
    void typedAhead(const std::string& keys) override { mKeysAhead += keys; }

  private:
    // Ctrl-C cancels the line being typed; Ctrl-D at an empty line ends the input. A
    // bracketed paste stands on the line whole, line ends and all.
    Typed readTyped(const std::string& prompt, std::string& text) override;
    void show(const std::string& text) override;
    void addToHistory(const std::string& line) override;

    InputHistory mHistory;
    // Keys for Readline to read before the terminal's, one by one.
    std::string mKeysAhead;
};

}  // namespace cadhost
