// What the LISP tests of cadhost share: the names of table cases, and forms written out.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lispReader.h"
#include "lispValue.h"

namespace cadhost::lisp::testing {

// A table case's label, as the name of its test.
template <typename Case>
std::string labelOf(const ::testing::TestParamInfo<Case>& test) {
    return test.param.label;
}

// Every form of a text that reads whole, each as a LISP prompt prints it.
inline std::vector<std::string> printedForms(const std::vector<Value>& forms) {
    std::vector<std::string> printedForms;
    for (const Value& form : forms) {
        printedForms.push_back(printed(form));
    }
    return printedForms;
}

}  // namespace cadhost::lisp::testing
