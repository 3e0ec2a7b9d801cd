// Reading LISP text into forms.
#pragma once

#include <string>
#include <vector>

#include "lispValue.h"

namespace cadhost::lisp {

struct ReadResult {
    // kIncomplete: the text ends inside a list or a string, and more lines may finish it.
    enum class Status { kComplete, kIncomplete, kError };

    Status status = Status::kComplete;
    std::vector<Value> forms;
    // For kError, and for kIncomplete when no more lines come: the message for the user.
    std::string error;
};

// Reads every form of the text: integers, strings with their escapes, symbols, lists and
// 'quoted forms; a semicolon starts a comment that runs to the end of its line.
ReadResult readForms(const std::string& text);

}  // namespace cadhost::lisp
