// What the tests of cadhost's parts share: the names of table cases, forms written out, and
// a terminal in memory for the console to write to.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lispValue.h"
#include "tableCases.h"

namespace cadhost::testing {

using table_cases::labelOf;

// A step of a table case's program: its first word, and the text after the space that ends
// it.
struct Step {
    std::string verb;
    std::string text;
};
inline Step stepOf(const std::string& step) {
    std::string verb = step.substr(0, step.find(' '));
    return {verb, step.size() > verb.size() ? step.substr(verb.size() + 1) : ""};
}

// Each form as a LISP prompt prints it.
inline std::vector<std::string> printedForms(const std::vector<lisp::Value>& forms) {
    std::vector<std::string> printedForms;
    for (const lisp::Value& form : forms) {
        printedForms.push_back(lisp::printed(form));
    }
    return printedForms;
}

// A terminal that keeps what a console writes to it, in a temporary file (binary, on every
// system), read back whole.
class MemoryTerminal {
  public:
    MemoryTerminal() : mFile(std::tmpfile()) {}
    ~MemoryTerminal() { std::fclose(mFile); }
    MemoryTerminal(const MemoryTerminal&) = delete;
    MemoryTerminal& operator=(const MemoryTerminal&) = delete;

    std::FILE* file() { return mFile; }
    std::string written() {
        std::fflush(mFile);
        long end = std::ftell(mFile);
        std::string text(static_cast<std::size_t>(end), '\0');
        std::rewind(mFile);
        std::size_t got = std::fread(text.data(), 1, text.size(), mFile);
        text.resize(got);
        std::fseek(mFile, 0, SEEK_END);
        return text;
    }

  private:
    std::FILE* mFile;
};

}  // namespace cadhost::testing
