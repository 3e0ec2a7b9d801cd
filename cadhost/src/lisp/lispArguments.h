// Checks and makings of values that the built-in functions of the host's LISP share.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "lispEvaluator.h"

namespace cadhost::lisp {

inline void expectCount(const std::vector<Value>& arguments, std::size_t least, std::size_t most) {
    if (arguments.size() < least) {
        throw LispError("too few arguments");
    }
    if (arguments.size() > most) {
        throw LispError("too many arguments");
    }
}

inline const Value& expectString(const Value& value) {
    if (value.kind != Value::Kind::kString) {
        throw LispError("bad argument type: stringp " + printed(value));
    }
    return value;
}

// A symbol that a function, a parameter or a variable may be named by.
inline const std::string& expectName(const Value& value) {
    if (value.kind != Value::Kind::kSymbol || value.text == "T") {
        throw LispError("bad argument type: symbolp " + printed(value));
    }
    return value.text;
}

inline Value truth(bool true_) {
    return true_ ? Value::ofSymbol("T") : Value::nil();
}

inline std::int32_t expectInteger(const Value& value) {
    if (value.kind != Value::Kind::kInteger) {
        throw LispError("bad argument type: numberp " + printed(value));
    }
    return value.number;
}

inline Value integer(long long number) {
    if (number < INT32_MIN || number > INT32_MAX) {
        throw LispError("integer overflow");
    }
    return Value::ofInteger(static_cast<std::int32_t>(number));
}

}  // namespace cadhost::lisp
