// The string functions of the host's LISP.
#include "lispArguments.h"
#include "lispEvaluator.h"

namespace cadhost::lisp {

Value Evaluator::strcat(const std::vector<Value>& arguments) {
    std::string text;
    for (const Value& argument : arguments) {
        text += expectString(argument).text;
    }
    return Value::ofString(text);
}

// (strcase S [LOWER]): the ASCII letters in capitals, or in small letters when LOWER is not
// nil. A double-byte character is kept whole, since its trail byte may be a letter's.
Value Evaluator::strcase(const std::vector<Value>& arguments) {
    expectCount(arguments, 1, 2);
    std::string text = expectString(arguments[0]).text;
    bool lower = arguments.size() == 2 && !arguments[1].isNil();
    for (std::size_t at = 0; at < text.size(); ++at) {
        unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x81 && byte != 0xFF) {
            ++at;
        } else if (!lower && byte >= 'a' && byte <= 'z') {
            text[at] = static_cast<char>(byte - 32);
        } else if (lower && byte >= 'A' && byte <= 'Z') {
            text[at] = static_cast<char>(byte + 32);
        }
    }
    return Value::ofString(text);
}

// (substr S START [LENGTH]): the bytes from START, counted from 1, to the end or for LENGTH.
Value Evaluator::substr(const std::vector<Value>& arguments) {
    expectCount(arguments, 2, 3);
    const std::string& text = expectString(arguments[0]).text;
    std::int32_t start = expectInteger(arguments[1]);
    if (start < 1) {
        throw LispError("bad argument value: " + std::to_string(start));
    }
    std::size_t from = static_cast<std::size_t>(start - 1);
    std::size_t length = std::string::npos;
    if (arguments.size() == 3) {
        std::int32_t wanted = expectInteger(arguments[2]);
        if (wanted < 0) {
            throw LispError("bad argument value: " + std::to_string(wanted));
        }
        length = static_cast<std::size_t>(wanted);
    }
    return Value::ofString(from < text.size() ? text.substr(from, length) : std::string());
}

// (strlen S ...): the bytes of all the strings together.
Value Evaluator::strlen(const std::vector<Value>& arguments) {
    long long length = 0;
    for (const Value& argument : arguments) {
        length += static_cast<long long>(expectString(argument).text.size());
    }
    return integer(length);
}

}  // namespace cadhost::lisp
