// How a table of cases names and prints its cases: by each case's label, so that a test's
// name, the test list and a failure say which row it is, never the row's bytes.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

namespace table_cases {

// A case's label: its field `label`, or where it has none its field `name`.
template <typename Case>
auto labelField(const Case& c, int) -> decltype(std::string(c.label)) {
    return c.label;
}
template <typename Case>
auto labelField(const Case& c, long) -> decltype(std::string(c.name)) {
    return c.name;
}

// A case's label, as the name of its test.
template <typename Case>
std::string labelOf(const ::testing::TestParamInfo<Case>& test) {
    return labelField(test.param, 0);
}

// A case written as its label, where GoogleTest would print its bytes. GoogleTest finds it
// only in the namespace of the case's type, so a test file brings it in there, beside its
// cases: `using table_cases::operator<<;`.
template <typename Case, typename = decltype(labelField(std::declval<const Case&>(), 0))>
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << labelField(c, 0);
}

}  // namespace table_cases
