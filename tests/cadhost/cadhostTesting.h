// What the tests of cadhost's parts share, its LISP interpreter's among them: the names of
// table cases and the forms written out.
#pragma once

#include <gtest/gtest.h>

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

}  // namespace cadhost::testing
