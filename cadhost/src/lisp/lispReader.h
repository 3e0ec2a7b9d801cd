// Reading LISP text into forms.
#pragma once

#include <string>
#include <string_view>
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

// Follows a LISP text piece by piece, as its lines come, and tells whether the text so far
// ends inside a string or an unclosed list, so that only a text that may be whole needs
// reading: each piece is looked at once, however many lines the text runs to.
class FormScanner {
  public:
    void add(std::string_view piece);
    // Whether more text is needed before the forms can be whole.
    bool open() const { return mInString || mDepth > 0; }

  private:
    long mDepth = 0;
    bool mInString = false;
    bool mEscaped = false;
    bool mInComment = false;
};

}  // namespace cadhost::lisp
