// A block of lines pasted at the prompt, which Enter runs line by line: the first at once,
// each of the others at a prompt of its own.
#pragma once

#include <deque>
#include <string>

namespace cadhost {

class PastedBlock {
  public:
    // Whether a byte of a paste stays in it, as the terminal hands it on: every byte but
    // NUL, at which the line would end.
    static bool keeps(char byte) { return byte != '\0'; }

    // Takes the line as Enter gave it, which holds line ends when a block was pasted: gives
    // its first line, and keeps the others for next().
    std::string take(const std::string& typed);
    // Gives the block's next line; false when none is left, or when a Ctrl-C came since
    // the block was taken, which drops the rest of it.
    bool next(std::string& line);

  private:
    std::deque<std::string> mLines;
    // interruptionCount() when the block was taken.
    unsigned mInterruptions = 0;
};

}  // namespace cadhost
