// What the sources of the lines typed at a terminal share, whatever edits the line: the
// count of lines, a line cancelled, and a block pasted at the prompt, whose lines Enter runs
// one by one.
#pragma once

#include <string>
#include <utility>

#include "lineSource.h"
#include "pastedBlock.h"

namespace cadhost {

class TypedSource : public LineSource {
  public:
    // The lines of a pasted block after its first each show after the prompt as if typed.
    bool read(const std::string& prompt, std::string& line) final;
    bool typed() const final { return true; }
    std::string position() const final;
    long lineNumber() const final { return mLineNumber; }
    bool cancelled() const final { return mCancelled; }
    // Up brings the line back, in this session and the next.
    void remember(const std::string& line) final { addToHistory(line); }

  protected:
    // terminal: what position() calls where the lines are typed ("console line 3").
    explicit TypedSource(std::string terminal) : mTerminal(std::move(terminal)) {}

    enum class Typed {
        kLine,       // Enter gave the line (with line ends where a block was pasted)
        kCancelled,  // Ctrl-C cancelled it, and the source has said so
        kEnded,      // the input ended
    };
    // Shows the prompt and reads the line that the user edits after it.
    virtual Typed readTyped(const std::string& prompt, std::string& text) = 0;
    // Writes a text of the terminal's encoding to the terminal.
    virtual void show(const std::string& text) = 0;
    virtual void addToHistory(const std::string& line) = 0;

  private:
    std::string mTerminal;
    PastedBlock mPasted;
    long mLineNumber = 0;
    bool mCancelled = false;
};

}  // namespace cadhost
