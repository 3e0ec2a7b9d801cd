// Fuzzes cadhost's LISP reader and printer together: whatever the reader makes of a text,
// each form it reads, printed as a LISP prompt shows it, reads back as the same form and
// prints the same again; and every string, whatever its bytes, survives printing and
// reading. A text the reader refuses comes with a message.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lispReader.h"
#include "lispValue.h"

namespace {

using cadhost::lisp::ReadResult;
using cadhost::lisp::Value;

void require(bool condition, const char* what, const std::string& text) {
    if (!condition) {
        std::fprintf(stderr, "lisp fuzzer: %s: %s\n", what, text.c_str());
        std::abort();
    }
}

bool sameValue(const Value& left, const Value& right) {
    if (left.kind != right.kind || left.number != right.number || left.text != right.text ||
        left.items.size() != right.items.size()) {
        return false;
    }
    for (std::size_t i = 0; i < left.items.size(); ++i) {
        if (!sameValue(left.items[i], right.items[i])) {
            return false;
        }
    }
    return true;
}

// The form printed and read back is the same form, and prints the same.
void checkRoundTrip(const Value& form) {
    const std::string shown = cadhost::lisp::printed(form);
    ReadResult again = cadhost::lisp::readForms(shown);
    require(again.status == ReadResult::Status::kComplete, "a printed form reads back", shown);
    require(again.forms.size() == 1, "as one form", shown);
    require(sameValue(again.forms[0], form), "the same form", shown);
    require(cadhost::lisp::printed(again.forms[0]) == shown, "that prints the same", shown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadResult read = cadhost::lisp::readForms(text);
    switch (read.status) {
        case ReadResult::Status::kComplete:
            for (const Value& form : read.forms) {
                require(form.kind != Value::Kind::kNothing, "the reader makes values", text);
                checkRoundTrip(form);
            }
            break;
        case ReadResult::Status::kIncomplete:
        case ReadResult::Status::kError:
            require(!read.error.empty(), "a text not read whole says why", text);
            break;
    }
    checkRoundTrip(Value::ofString(text));
    return 0;
}
