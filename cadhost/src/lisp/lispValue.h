// The values of the host's small LISP.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cadhost::lisp {

struct Value {
    // kNothing is what (princ) and a function without a value give: the prompt shows
    // nothing for it.
    enum class Kind { kNil, kInteger, kString, kSymbol, kList, kNothing };

    Kind kind = Kind::kNil;
    std::int32_t number = 0;
    std::string text;          // a string's bytes, or a symbol's name in capitals
    std::vector<Value> items;  // a list's elements, never empty: the empty list is nil

    static Value nil() { return Value{}; }
    static Value nothing();
    static Value ofInteger(std::int32_t number);
    static Value ofString(std::string text);
    // A symbol of the name, in capitals; "nil" in any case is nil itself.
    static Value ofSymbol(const std::string& name);
    static Value ofList(std::vector<Value> items);

    bool isNil() const { return kind == Kind::kNil; }
    bool isSymbol(const char* name) const { return kind == Kind::kSymbol && text == name; }
};

// The value as a LISP prompt shows it: strings quoted, with escapes for quotes, backslashes
// and control characters.
std::string printed(const Value& value);
// The value as princ writes it: strings as they are, anything else as printed.
std::string displayed(const Value& value);

}  // namespace cadhost::lisp
