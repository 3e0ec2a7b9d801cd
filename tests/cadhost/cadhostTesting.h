// What the tests of cadhost's parts share: the names of table cases, forms written out, and
// a terminal in memory for the console to write to.
#pragma once

#include <gtest/gtest.h>
#include <stdio.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lispValue.h"

namespace cadhost::testing {

// A table case's label, as the name of its test.
template <typename Case>
std::string labelOf(const ::testing::TestParamInfo<Case>& test) {
    return test.param.label;
}

// Each form as a LISP prompt prints it.
inline std::vector<std::string> printedForms(const std::vector<lisp::Value>& forms) {
    std::vector<std::string> printedForms;
    for (const lisp::Value& form : forms) {
        printedForms.push_back(lisp::printed(form));
    }
    return printedForms;
}

// A terminal in memory, which keeps what a console writes to it.
class MemoryTerminal {
  public:
    MemoryTerminal() : mFile(open_memstream(&mBuffer, &mSize)) {}
    ~MemoryTerminal() {
        std::fclose(mFile);
        std::free(mBuffer);
    }
    MemoryTerminal(const MemoryTerminal&) = delete;
    MemoryTerminal& operator=(const MemoryTerminal&) = delete;

    std::FILE* file() { return mFile; }
    std::string written() {
        std::fflush(mFile);
        return std::string(mBuffer, mSize);
    }

  private:
    char* mBuffer = nullptr;
    std::size_t mSize = 0;
    std::FILE* mFile;
};

}  // namespace cadhost::testing
