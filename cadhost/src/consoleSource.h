// Lines typed at a Windows console, with the console's own line editing and input history.
#pragma once

#include <string>

#include "lineSource.h"

namespace cadhost {

class ConsoleSource : public LineSource {
  public:
    // Reads the console's input and hands each line on in the code page given, the one the
    // console's output is written in. Ctrl-C cancels the line being typed and gives an
    // empty line; Ctrl-Z then Enter at the start of a line ends the input.
    explicit ConsoleSource(unsigned codePage);
    ~ConsoleSource() override;
    ConsoleSource(const ConsoleSource&) = delete;
    ConsoleSource& operator=(const ConsoleSource&) = delete;

    bool read(const std::string& prompt, std::string& line) override;
    bool typed() const override { return true; }
    std::string position() const override;
    long lineNumber() const override { return mLineNumber; }
    bool cancelled() const override { return mCancelled; }

  private:
    unsigned mCodePage;
    long mLineNumber = 0;
    bool mCancelled = false;
};

}  // namespace cadhost
