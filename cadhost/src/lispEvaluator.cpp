#include "lispEvaluator.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "lispReader.h"
#include "textUtil.h"

namespace cadhost::lisp {
namespace {

// Deep enough for any recursion a session needs, shallow enough for the stack.
constexpr int kMaxDepth = 200;

// Counts one level of evaluation for as long as it lives, so that a return and an exception both
// give the level back.
class DepthGuard {
  public:
    explicit DepthGuard(int& depth) : mDepth(depth) {
        if (++mDepth > kMaxDepth) {
            // No destructor runs for an object whose constructor throws, so the level is given
            // back here. With 200 levels open, the next one raises the count to 201, sets it back
            // to 200 and throws.
            --mDepth;
            throw LispError("too deep recursion");
        }
    }
    ~DepthGuard() { --mDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

  private:
    int& mDepth;
};

void expectCount(const std::vector<Value>& arguments, std::size_t least, std::size_t most) {
    if (arguments.size() < least) {
        throw LispError("too few arguments");
    }
    if (arguments.size() > most) {
        throw LispError("too many arguments");
    }
}

const Value& expectString(const Value& value) {
    if (value.kind != Value::Kind::kString) {
        throw LispError("bad argument type: stringp " + printed(value));
    }
    return value;
}

// A symbol that a function, a parameter or a variable may be named by.
const std::string& expectName(const Value& value) {
    if (value.kind != Value::Kind::kSymbol || value.text == "T") {
        throw LispError("bad argument type: symbolp " + printed(value));
    }
    return value.text;
}

Value truth(bool true_) {
    return true_ ? Value::ofSymbol("T") : Value::nil();
}

std::int32_t expectInteger(const Value& value) {
    if (value.kind != Value::Kind::kInteger) {
        throw LispError("bad argument type: numberp " + printed(value));
    }
    return value.number;
}

Value integer(long long number) {
    if (number < INT32_MIN || number > INT32_MAX) {
        throw LispError("integer overflow");
    }
    return Value::ofInteger(static_cast<std::int32_t>(number));
}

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

// The table is built at the first call and shared from then on. Its names are in upper case and
// are compared exactly. The first flag marks a special form, which call hands its argument forms
// unevaluated; the second, set for ARX, is what takesNoArguments reports.
const std::vector<Evaluator::BuiltinEntry>& Evaluator::builtins() {
    static const std::vector<BuiltinEntry> table = {
        {"*", &Evaluator::times, false},
        {"+", &Evaluator::plus, false},
        {"-", &Evaluator::minus, false},
        {"/", &Evaluator::divide, false},
        {"/=", &Evaluator::notEqual, false},
        {"<", &Evaluator::less, false},
        {"<=", &Evaluator::lessOrEqual, false},
        {"=", &Evaluator::equal, false},
        {">", &Evaluator::greater, false},
        {">=", &Evaluator::greaterOrEqual, false},
        {"AND", &Evaluator::andForm, true},
        {"ARX", &Evaluator::arx, false, true},
        {"ARXLOAD", &Evaluator::arxload, false},
        {"ARXUNLOAD", &Evaluator::arxunload, false},
        {"ATOI", &Evaluator::atoi, false},
        {"COMMAND", &Evaluator::command, false},
        {"COND", &Evaluator::cond, true},
        {"DEFUN", &Evaluator::defun, true},
        {"GETSTRING", &Evaluator::getstring, false},
        {"IF", &Evaluator::ifForm, true},
        {"ITOA", &Evaluator::itoa, false},
        {"LOAD", &Evaluator::load, false},
        {"NOT", &Evaluator::notForm, false},
        {"NULL", &Evaluator::notForm, false},
        {"OR", &Evaluator::orForm, true},
        {"PRINC", &Evaluator::princ, false},
        {"PROGN", &Evaluator::progn, true},
        {"QUOTE", &Evaluator::quote, true},
        {"SETQ", &Evaluator::setq, true},
        {"STRCASE", &Evaluator::strcase, false},
        {"STRCAT", &Evaluator::strcat, false},
        {"STRLEN", &Evaluator::strlen, false},
        {"SUBSTR", &Evaluator::substr, false},
        {"WHILE", &Evaluator::whileForm, true},
    };
    return table;
}

std::vector<std::string> Evaluator::builtinNames() {
    std::vector<std::string> names;
    for (const BuiltinEntry& entry : builtins()) {
        names.push_back(entry.name);
    }
    return names;
}

// Looks at the functions that LISP defined before the built-ins, so a definition hides an ordinary
// built-in of the same name here as it does in call. An unknown name gives false.
bool Evaluator::takesNoArguments(const std::string& name) const {
    std::string wanted = upper(name);
    if (auto found = mFunctions.find(wanted); found != mFunctions.end()) {
        return found->second.parameters.empty();
    }
    for (const BuiltinEntry& entry : builtins()) {
        if (wanted == entry.name) {
            return entry.noArguments;
        }
    }
    return false;
}

Value Evaluator::evaluate(const Value& form) {
    DepthGuard guard(mDepth);
    switch (form.kind) {
        case Value::Kind::kSymbol: {
            if (form.text == "T") {
                return form;
            }
            auto found = mVariables.find(form.text);
            return found != mVariables.end() ? found->second : Value::nil();
        }
        case Value::Kind::kList:
            return call(form.items);
        default:
            return form;
    }
}

// The built-ins stay, since they are not kept in these maps. A defined function that is still
// running puts its saved bindings back when it ends, even after this.
void Evaluator::clear() {
    mFunctions.clear();
    mVariables.clear();
}

bool Evaluator::defines(const std::string& name) const {
    return mFunctions.count(upper(name)) != 0;
}

std::vector<std::string> Evaluator::definedNames() const {
    std::vector<std::string> names;
    for (const auto& [name, function] : mFunctions) {
        names.push_back(name);
    }
    return names;
}

// The order of the lookup decides who wins: special forms first, so that no definition can replace
// them, then functions that LISP defined, then ordinary built-ins, then the applications'
// functions. The form must hold at least its head.
Value Evaluator::call(const std::vector<Value>& form) {
    const Value& head = form.front();
    if (head.kind != Value::Kind::kSymbol) {
        throw LispError("bad function: " + printed(head));
    }
    const std::string& name = head.text;
    const BuiltinEntry* builtin = nullptr;
    for (const BuiltinEntry& entry : builtins()) {
        if (name == entry.name) {
            builtin = &entry;
        }
    }
    if (builtin != nullptr && builtin->special) {
        return (this->*builtin->run)(std::vector<Value>(form.begin() + 1, form.end()));
    }
    if (auto found = mFunctions.find(name); found != mFunctions.end()) {
        // A copy, since the body may define the function anew while it runs.
        Function function = found->second;
        return callDefined(function, evaluateArguments(form));
    }
    if (builtin != nullptr) {
        return (this->*builtin->run)(evaluateArguments(form));
    }
    if (mHost.applicationDefines(name)) {
        // The application's function is not passed the arguments, but they are still evaluated for
        // their effects and errors.
        std::vector<Value> ignored = evaluateArguments(form);
        Value result;
        // When the application does not carry out the call, it ends in the same error as an
        // unknown name.
        if (mHost.callApplicationFunction(name, result)) {
            return result;
        }
    }
    throw LispError("no function definition: " + name);
}

// Evaluates from left to right, starting at 1 because item 0 names the function. An error in one
// argument leaves the later ones unevaluated.
std::vector<Value> Evaluator::evaluateArguments(const std::vector<Value>& form) {
    std::vector<Value> arguments;
    for (std::size_t i = 1; i < form.size(); ++i) {
        arguments.push_back(evaluate(form[i]));
    }
    return arguments;
}

// Binding is dynamic: parameters and locals go into the one map that holds all variables, so
// functions called from the body see them too. The arguments come already evaluated, in the
// caller's bindings.
Value Evaluator::callDefined(const Function& function, const std::vector<Value>& arguments) {
    if (arguments.size() < function.parameters.size()) {
        throw LispError("too few arguments");
    }
    if (arguments.size() > function.parameters.size()) {
        throw LispError("too many arguments");
    }
    // Parameters and locals are bound for the call and get their former values back on
    // every way out of it.
    struct Saved {
        std::string name;
        std::optional<Value> value;
    };
    std::vector<Saved> saved;
    auto bind = [&](const std::string& name, const Value& value) {
        auto found = mVariables.find(name);
        // The former value is saved before it is overwritten. An empty optional records that the
        // name was unbound, so that it is erased afterwards rather than left set to nil.
        saved.push_back(
            {name, found != mVariables.end() ? std::optional<Value>(found->second) : std::nullopt});
        mVariables[name] = value;
    };
    for (std::size_t i = 0; i < function.parameters.size(); ++i) {
        bind(function.parameters[i], arguments[i]);
    }
    for (const std::string& local : function.locals) {
        bind(local, Value::nil());
    }
    struct Restore {
        std::map<std::string, Value>& variables;
        std::vector<Saved>& saved;
        ~Restore() {
            // Backwards, for a name bound twice. If X is 5 and is both a parameter given 7 and a
            // local, 5 and then 7 are saved; undoing 7 first leaves X at 5.
            for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
                if (it->value) {
                    variables[it->name] = *it->value;
                } else {
                    variables.erase(it->name);
                }
            }
        }
    } restore{mVariables, saved};
    Value result;
    for (const Value& form : function.body) {
        // Each form's value replaces the one before, so the call returns that of the last.
        result = evaluate(form);
    }
    return result;
}

Value Evaluator::quote(const std::vector<Value>& arguments) {
    expectCount(arguments, 1, 1);
    return arguments[0];
}

Value Evaluator::setq(const std::vector<Value>& arguments) {
    if (arguments.empty() || arguments.size() % 2 != 0) {
        throw LispError("too few arguments");
    }
    Value value;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const std::string& name = expectName(arguments[i]);
        value = evaluate(arguments[i + 1]);
        mVariables[name] = value;
    }
    return value;
}

Value Evaluator::defun(const std::vector<Value>& arguments) {
    if (arguments.size() < 2) {
        throw LispError("too few arguments");
    }
    const std::string& name = expectName(arguments[0]);
    const Value& list = arguments[1];
    if (list.kind != Value::Kind::kNil && list.kind != Value::Kind::kList) {
        throw LispError("bad argument type: listp " + printed(list));
    }
    Function function;
    bool afterSlash = false;
    for (const Value& item : list.items) {
        if (item.isSymbol("/") && !afterSlash) {
            afterSlash = true;
            continue;
        }
        (afterSlash ? function.locals : function.parameters).push_back(expectName(item));
    }
    function.body.assign(arguments.begin() + 2, arguments.end());
    mFunctions[name] = std::move(function);
    return arguments[0];
}

Value Evaluator::progn(const std::vector<Value>& arguments) {
    Value result;
    for (const Value& form : arguments) {
        result = evaluate(form);
    }
    return result;
}

Value Evaluator::princ(const std::vector<Value>& arguments) {
    expectCount(arguments, 0, 1);
    if (arguments.empty()) {
        return Value::nothing();
    }
    mHost.print(displayed(arguments[0]));
    return arguments[0];
}

Value Evaluator::strcat(const std::vector<Value>& arguments) {
    std::string text;
    for (const Value& argument : arguments) {
        text += expectString(argument).text;
    }
    return Value::ofString(text);
}

Value Evaluator::command(const std::vector<Value>& arguments) {
    std::vector<std::string> texts;
    for (const Value& argument : arguments) {
        switch (argument.kind) {
            case Value::Kind::kNil:
                break;  // nothing to feed, as when a recall chose nothing
            case Value::Kind::kString:
                texts.push_back(argument.text);
                break;
            case Value::Kind::kInteger:
                texts.push_back(std::to_string(argument.number));
                break;
            default:
                // What came before the argument has been handed over, as in the host.
                mHost.feedCommandLines(texts);
                throw LispError("bad argument type: stringp " + printed(argument));
        }
    }
    mHost.feedCommandLines(texts);
    return Value::nil();
}

// (arxload "PATH" [ONFAILURE]) and (arxunload "NAME" [ONFAILURE]): the first argument when
// the host did it, else ONFAILURE when given, else an error naming the function.
Value Evaluator::applicationCall(const std::vector<Value>& arguments, const char* function,
                                 bool (LispHost::*operation)(const std::string&, std::string&)) {
    expectCount(arguments, 1, 2);
    const std::string& target = expectString(arguments[0]).text;
    std::string why;
    if ((mHost.*operation)(target, why)) {
        return arguments[0];
    }
    if (arguments.size() == 2) {
        return arguments[1];
    }
    throw LispError(std::string(function) + " failed: " + why);
}

Value Evaluator::arxload(const std::vector<Value>& arguments) {
    return applicationCall(arguments, "arxload", &LispHost::loadApplication);
}

Value Evaluator::arxunload(const std::vector<Value>& arguments) {
    return applicationCall(arguments, "arxunload", &LispHost::unloadApplication);
}

Value Evaluator::arx(const std::vector<Value>& arguments) {
    expectCount(arguments, 0, 0);
    std::vector<Value> names;
    for (const std::string& name : mHost.applicationNames()) {
        names.push_back(Value::ofString(name));
    }
    return Value::ofList(std::move(names));
}

Value Evaluator::ifForm(const std::vector<Value>& arguments) {
    expectCount(arguments, 2, 3);
    if (!evaluate(arguments[0]).isNil()) {
        return evaluate(arguments[1]);
    }
    return arguments.size() == 3 ? evaluate(arguments[2]) : Value::nil();
}

// (cond (TEST BODY...) ...): the body of the first clause whose test holds, or the test's
// value for a clause without a body.
Value Evaluator::cond(const std::vector<Value>& arguments) {
    for (const Value& clause : arguments) {
        if (clause.kind != Value::Kind::kList) {
            throw LispError("bad argument type: listp " + printed(clause));
        }
        Value test = evaluate(clause.items[0]);
        if (test.isNil()) {
            continue;
        }
        for (std::size_t i = 1; i < clause.items.size(); ++i) {
            test = evaluate(clause.items[i]);
        }
        return test;
    }
    return Value::nil();
}

Value Evaluator::whileForm(const std::vector<Value>& arguments) {
    expectCount(arguments, 1, SIZE_MAX);
    Value result;
    while (!evaluate(arguments[0]).isNil()) {
        for (std::size_t i = 1; i < arguments.size(); ++i) {
            result = evaluate(arguments[i]);
        }
    }
    return result;
}

Value Evaluator::andForm(const std::vector<Value>& arguments) {
    for (const Value& argument : arguments) {
        if (evaluate(argument).isNil()) {
            return Value::nil();
        }
    }
    return truth(true);
}

Value Evaluator::orForm(const std::vector<Value>& arguments) {
    for (const Value& argument : arguments) {
        if (!evaluate(argument).isNil()) {
            return truth(true);
        }
    }
    return Value::nil();
}

Value Evaluator::notForm(const std::vector<Value>& arguments) {
    expectCount(arguments, 1, 1);
    return truth(arguments[0].isNil());
}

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

// (getstring [CR] [PROMPT]): a line from the user or the script; nil when the input has
// ended. Of the words typed after a command's name it takes one, or with CR non-nil the rest.
Value Evaluator::getstring(const std::vector<Value>& arguments) {
    expectCount(arguments, 0, 2);
    std::string prompt;
    if (!arguments.empty() && arguments.back().kind == Value::Kind::kString) {
        prompt = arguments.back().text;
    }
    // (getstring "PROMPT") names no CR.
    bool spaces = !arguments.empty() && !arguments[0].isNil() &&
                  (arguments.size() == 2 || arguments[0].kind != Value::Kind::kString);
    std::string line;
    if (!mHost.readLine(prompt, line, spaces)) {
        return Value::nil();
    }
    return Value::ofString(line);
}

// (load "FILE" [ONFAILURE]): evaluates the forms of a LISP file, FILE.lsp when FILE has no
// extension, and gives the last value; ONFAILURE, when given, instead of an error for a file
// that cannot be read.
Value Evaluator::load(const std::vector<Value>& arguments) {
    expectCount(arguments, 1, 2);
    std::string path = expectString(arguments[0]).text;
    std::string text;
    std::string why;
    // A name without an extension is a .lsp file, as in the host.
    if (!path.empty() && !hasExtension(path)) {
        path += ".lsp";
    }
    if (!mHost.readLispFile(path, text, why)) {
        if (arguments.size() == 2) {
            return arguments[1];
        }
        throw LispError("load failed: " + why);
    }
    ReadResult read = readForms(text);
    if (read.status != ReadResult::Status::kComplete) {
        throw LispError(path + ": " + read.error);
    }
    Value result;
    for (const Value& form : read.forms) {
        result = evaluate(form);
    }
    return result;
}

}  // namespace cadhost::lisp
