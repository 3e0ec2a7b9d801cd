// A terminal in memory for what cadhost writes to one (its console, its picker's answers).
#pragma once

#include <cstdio>
#include <string>

#include "inputFile.h"

namespace cadhost::testing {

// A terminal that keeps what is written to it, in a temporary file (binary, on every
// system), read back whole as cadhost reads its files.
class MemoryTerminal {
  public:
    MemoryTerminal() : mFile(std::tmpfile()) {}
    ~MemoryTerminal() { std::fclose(mFile); }
    MemoryTerminal(const MemoryTerminal&) = delete;
    MemoryTerminal& operator=(const MemoryTerminal&) = delete;

    std::FILE* file() { return mFile; }
    // All that was written so far; what is written next comes after it.
    std::string written() {
        std::string text;
        std::fflush(mFile);
        std::rewind(mFile);
        readToEnd(mFile, text);
        std::fseek(mFile, 0, SEEK_END);
        return text;
    }

  private:
    std::FILE* mFile;
};

}  // namespace cadhost::testing
