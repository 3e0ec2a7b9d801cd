// The arithmetic and the comparisons of the host's LISP, and the conversions between
// integers and strings.
#include <cstdint>

#include "lispArguments.h"
#include "lispEvaluator.h"

namespace cadhost::lisp {
namespace {

// Whether two values are alike as = compares them: integers by value, strings by their
// bytes, symbols by name.
bool alike(const Value& left, const Value& right) {
    if (left.kind != right.kind) {
        return false;
    }
    switch (left.kind) {
        case Value::Kind::kInteger:
            return left.number == right.number;
        case Value::Kind::kString:
        case Value::Kind::kSymbol:
            return left.text == right.text;
        case Value::Kind::kNil:
            return true;
        default:
            return printed(left) == printed(right);
    }
}

// -1, 0 or 1 as the left value orders before, with or after the right: integers by value,
// strings by their bytes.
int order(const Value& left, const Value& right) {
    if (left.kind == Value::Kind::kString && right.kind == Value::Kind::kString) {
        int compared = left.text.compare(right.text);
        return compared < 0 ? -1 : compared > 0 ? 1 : 0;
    }
    std::int32_t a = expectInteger(left);
    std::int32_t b = expectInteger(right);
    return a < b ? -1 : a > b ? 1 : 0;
}

// Whether every value stands to the next as the comparison wants.
bool chained(const std::vector<Value>& arguments, bool (*holds)(int)) {
    if (arguments.empty()) {
        throw LispError("too few arguments");
    }
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (!holds(order(arguments[i - 1], arguments[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

Value Evaluator::equal(const std::vector<Value>& arguments) {
    expectCount(arguments, 1, SIZE_MAX);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (!alike(arguments[0], arguments[i])) {
            return Value::nil();
        }
    }
    return truth(true);
}

// (/= A B ...): T when no two arguments next to each other are alike.
Value Evaluator::notEqual(const std::vector<Value>& arguments) {
    if (arguments.empty()) {
        throw LispError("too few arguments");
    }
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (alike(arguments[i - 1], arguments[i])) {
            return Value::nil();
        }
    }
    return truth(true);
}

Value Evaluator::lessOrEqual(const std::vector<Value>& arguments) {
    return truth(chained(arguments, [](int compared) { return compared <= 0; }));
}

Value Evaluator::greaterOrEqual(const std::vector<Value>& arguments) {
    return truth(chained(arguments, [](int compared) { return compared >= 0; }));
}

// (atoi "TEXT"): the integer that the text begins with, after blanks, or 0 when it begins
// with none.
Value Evaluator::atoi(const std::vector<Value>& arguments) {
    expectCount(arguments, 1, 1);
    const std::string& text = expectString(arguments[0]).text;
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos) {
        return Value::ofInteger(0);
    }
    bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+') {
        ++at;
    }
    long long number = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        number = number * 10 + (text[at] - '0');
        if (number > static_cast<long long>(INT32_MAX) + 1) {
            throw LispError("integer overflow");
        }
    }
    return integer(negative ? -number : number);
}

// (itoa N): the integer's decimal digits.
Value Evaluator::itoa(const std::vector<Value>& arguments) {
    expectCount(arguments, 1, 1);
    return Value::ofString(std::to_string(expectInteger(arguments[0])));
}

Value Evaluator::less(const std::vector<Value>& arguments) {
    return truth(chained(arguments, [](int compared) { return compared < 0; }));
}

Value Evaluator::greater(const std::vector<Value>& arguments) {
    return truth(chained(arguments, [](int compared) { return compared > 0; }));
}

Value Evaluator::plus(const std::vector<Value>& arguments) {
    long long sum = 0;
    for (const Value& argument : arguments) {
        sum = integer(sum + expectInteger(argument)).number;
    }
    return integer(sum);
}

// (- A) negates; (- A B ...) subtracts the rest from the first.
Value Evaluator::minus(const std::vector<Value>& arguments) {
    if (arguments.empty()) {
        return Value::ofInteger(0);
    }
    long long result = expectInteger(arguments[0]);
    if (arguments.size() == 1) {
        return integer(-result);
    }
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        result = integer(result - expectInteger(arguments[i])).number;
    }
    return integer(result);
}

Value Evaluator::times(const std::vector<Value>& arguments) {
    long long product = 1;
    for (const Value& argument : arguments) {
        product = integer(product * expectInteger(argument)).number;
    }
    return integer(product);
}

// Integer division, rounding toward zero as the host's does.
Value Evaluator::divide(const std::vector<Value>& arguments) {
    if (arguments.empty()) {
        return Value::ofInteger(0);
    }
    long long result = expectInteger(arguments[0]);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::int32_t divisor = expectInteger(arguments[i]);
        if (divisor == 0) {
            throw LispError("divide by zero");
        }
        result = integer(result / divisor).number;
    }
    return integer(result);
}

}  // namespace cadhost::lisp
