#include "lispReader.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace cadhost::lisp {
namespace {

// Stops reading: the text ends before the form does.
struct Incomplete {
    std::string error;
};
// Stops reading: the text is no LISP.
struct Malformed {
    std::string error;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool endsAtom(char c) {
    return isBlank(c) || c == '(' || c == ')' || c == '"' || c == ';';
}

// A number with a decimal point or an exponent, which the host reads as a real: 1.5, .5,
// -2e3. Such a token must not pass for a symbol, whose value would be nil.
bool looksReal(const std::string& token) {
    std::size_t first = (token[0] == '+' || token[0] == '-') ? 1 : 0;
    if (first == token.size() ||
        !(std::isdigit(static_cast<unsigned char>(token[first])) || token[first] == '.')) {
        return false;
    }
    bool digit = false;
    for (std::size_t i = first; i < token.size(); ++i) {
        char c = token[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digit = true;
        } else if (c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-') {
            return false;
        }
    }
    return digit;
}

bool isInteger(const std::string& token) {
    std::size_t digits = (token[0] == '+' || token[0] == '-') ? 1 : 0;
    if (digits == token.size()) {
        return false;
    }
    for (std::size_t i = digits; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') {
            return false;
        }
    }
    return true;
}

class Reader {
  public:
    explicit Reader(const std::string& text) : mText(text) {}

    // Whether a form follows; moves past blanks and comments.
    bool more() {
        skipBlanks();
        return mAt < mText.size();
    }

    Value form() {
        if (++mDepth > kMaxDepth) {
            throw Malformed{"expression nested too deep on input"};
        }
        Value value = nestedForm();
        --mDepth;
        return value;
    }

  private:
    Value nestedForm() {
        skipBlanks();
        if (mAt >= mText.size()) {
            throw Incomplete{"malformed list on input"};
        }
        char c = mText[mAt];
        if (c == '(') {
            ++mAt;
            return list();
        }
        if (c == ')') {
            throw Malformed{"extra right paren on input"};
        }
        if (c == '\'') {
            ++mAt;
            if (!more()) {
                throw Incomplete{"malformed list on input"};
            }
            Value quoted = form();
            return Value::ofList({Value::ofSymbol("QUOTE"), quoted});
        }
        if (c == '"') {
            ++mAt;
            return Value::ofString(string());
        }
        return atom();
    }

    void skipBlanks() {
        while (mAt < mText.size()) {
            if (isBlank(mText[mAt])) {
                ++mAt;
            } else if (mText[mAt] == ';') {
                while (mAt < mText.size() && mText[mAt] != '\n') {
                    ++mAt;
                }
            } else {
                return;
            }
        }
    }

    Value list() {
        std::vector<Value> items;
        while (true) {
            skipBlanks();
            if (mAt >= mText.size()) {
                throw Incomplete{"malformed list on input"};
            }
            if (mText[mAt] == ')') {
                ++mAt;
                return Value::ofList(std::move(items));
            }
            items.push_back(form());
        }
    }

    std::string string() {
        std::string text;
        while (mAt < mText.size()) {
            char c = mText[mAt++];
            if (c == '"') {
                return text;
            }
            if (c != '\\') {
                text += c;
                continue;
            }
            if (mAt >= mText.size()) {
                break;
            }
            char escaped = mText[mAt++];
            switch (escaped) {
                case 'n':
                    text += '\n';
                    break;
                case 'r':
                    text += '\r';
                    break;
                case 't':
                    text += '\t';
                    break;
                case 'e':
                    text += '\x1b';
                    break;
                default:
                    if (escaped >= '0' && escaped <= '7') {
                        int code = escaped - '0';
                        for (int i = 0;
                             i < 2 && mAt < mText.size() && mText[mAt] >= '0' && mText[mAt] <= '7';
                             ++i) {
                            code = code * 8 + (mText[mAt++] - '0');
                        }
                        text += static_cast<char>(code & 0xff);
                    } else {
                        text += escaped;
                    }
            }
        }
        throw Incomplete{"malformed string on input"};
    }

    Value atom() {
        std::size_t start = mAt;
        while (mAt < mText.size() && !endsAtom(mText[mAt])) {
            ++mAt;
        }
        std::string token = mText.substr(start, mAt - start);
        if (!isInteger(token)) {
            if (looksReal(token)) {
                throw Malformed{"real numbers are not supported here, only integers: " + token};
            }
            return Value::ofSymbol(token);
        }
        errno = 0;
        long long number = std::strtoll(token.c_str(), nullptr, 10);
        if (errno == ERANGE || number < INT32_MIN || number > INT32_MAX) {
            throw Malformed{"integer out of range: " + token};
        }
        return Value::ofInteger(static_cast<std::int32_t>(number));
    }

    // Deep enough for any expression a person writes, shallow enough for the stack.
    static constexpr int kMaxDepth = 500;

    const std::string& mText;
    std::size_t mAt = 0;
    int mDepth = 0;
};

}  // namespace

ReadResult readForms(const std::string& text) {
    ReadResult result;
    Reader reader(text);
    try {
        while (reader.more()) {
            result.forms.push_back(reader.form());
        }
    } catch (const Incomplete& incomplete) {
        result.status = ReadResult::Status::kIncomplete;
        result.error = incomplete.error;
        result.forms.clear();
    } catch (const Malformed& malformed) {
        result.status = ReadResult::Status::kError;
        result.error = malformed.error;
        result.forms.clear();
    }
    return result;
}

void FormScanner::add(std::string_view piece) {
    for (char c : piece) {
        if (mInComment) {
            mInComment = c != '\n';
        } else if (mInString) {
            if (mEscaped) {
                mEscaped = false;
            } else if (c == '\\') {
                mEscaped = true;
            } else if (c == '"') {
                mInString = false;
            }
        } else if (c == '"') {
            mInString = true;
        } else if (c == ';') {
            mInComment = true;
        } else if (c == '(') {
            ++mDepth;
        } else if (c == ')') {
            --mDepth;
        }
    }
}

}  // namespace cadhost::lisp
