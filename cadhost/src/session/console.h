// The host's command line as the user sees it.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "textConverter.h"

namespace cadhost {

// Writes the command line's texts, which are in the host's code page, converted for the
// terminal, and keeps its line structure: input lines and the host's messages are lines of
// their own, and a text that begins with a line break right after one of them does not
// add an empty line.
class Console {
  public:
    // toTerminal converts from the host's code page; none writes the host's bytes as they are.
    Console(std::FILE* out, std::unique_ptr<TextConverter> toTerminal);

    // Writes a text as the host prints it.
    void print(const std::string& text);
    // Writes a message of the host on a line of its own.
    void message(const std::string& text);
    // Writes a prompt with the line that answered it, for input that nobody typed here.
    void echo(const std::string& prompt, const std::string& line);
    // Notes that the user typed a line at the terminal, which ended the line.
    void typed();
    // Notes that the terminal showed a text of its own on the line (the ^C of Ctrl-C).
    void terminalShowed();
    // Ends the current line unless nothing stands on it yet.
    void endLine();
    void flush();
    // The error (an errno value) of the first write or flush that failed, or 0.
    int writeError() const { return mWriteError; }
    // The host's text in the terminal's encoding, as the console writes it.
    std::string forTerminal(const std::string& text) const;

  private:
    enum class Position { kLineEnded, kLineStart, kMidLine };
    void write(const std::string& text);
    void noteWriteError();

    std::FILE* mOut;
    std::unique_ptr<TextConverter> mToTerminal;
    Position mPosition = Position::kLineEnded;
    int mWriteError = 0;
};

}  // namespace cadhost
