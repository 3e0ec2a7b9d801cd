#include "lispValue.h"

#include <cstdio>

#include "textUtil.h"

namespace cadhost::lisp {

Value Value::nothing() {
    Value value;
    value.kind = Kind::kNothing;
    return value;
}

Value Value::ofInteger(std::int32_t number) {
    Value value;
    value.kind = Kind::kInteger;
    value.number = number;
    return value;
}

Value Value::ofString(std::string text) {
    Value value;
    value.kind = Kind::kString;
    value.text = std::move(text);
    return value;
}

Value Value::ofSymbol(const std::string& name) {
    std::string capitals = upper(name);
    if (capitals == "NIL") {
        return nil();
    }
    Value value;
    value.kind = Kind::kSymbol;
    value.text = std::move(capitals);
    return value;
}

Value Value::ofList(std::vector<Value> items) {
    if (items.empty()) {
        return nil();
    }
    Value value;
    value.kind = Kind::kList;
    value.items = std::move(items);
    return value;
}

namespace {

std::string quoted(const std::string& text) {
    std::string result = "\"";
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                result += "\\\"";
                break;
            case '\\':
                result += "\\\\";
                break;
            case '\n':
                result += "\\n";
                break;
            case '\r':
                result += "\\r";
                break;
            case '\t':
                result += "\\t";
                break;
            case '\x1b':
                result += "\\e";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\%03o", byte);
                    result += escape;
                } else {
                    result += c;
                }
        }
    }
    return result + "\"";
}

}  // namespace

std::string printed(const Value& value) {
    switch (value.kind) {
        case Value::Kind::kNil:
            return "nil";
        case Value::Kind::kInteger:
            return std::to_string(value.number);
        case Value::Kind::kString:
            return quoted(value.text);
        case Value::Kind::kSymbol:
            return value.text;
        case Value::Kind::kList: {
            std::string result = "(";
            for (const Value& item : value.items) {
                if (result.size() > 1) {
                    result += ' ';
                }
                result += printed(item);
            }
            return result + ")";
        }
        case Value::Kind::kNothing:
            return "";
    }
    return "";
}

std::string displayed(const Value& value) {
    return value.kind == Value::Kind::kString ? value.text : printed(value);
}

}  // namespace cadhost::lisp
