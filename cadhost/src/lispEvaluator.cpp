#include "lispEvaluator.h"

#include <algorithm>

#include "textUtil.h"

namespace cadhost::lisp {
namespace {

// Deep enough for any recursion a session needs, shallow enough for the stack.
constexpr int kMaxDepth = 200;

class DepthGuard {
  public:
    explicit DepthGuard(int& depth) : mDepth(depth) {
        if (++mDepth > kMaxDepth) {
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

}  // namespace

const std::vector<Evaluator::BuiltinEntry>& Evaluator::builtins() {
    static const std::vector<BuiltinEntry> table = {
        {"ARX", &Evaluator::arx, false, true},
        {"ARXLOAD", &Evaluator::arxload, false},
        {"ARXUNLOAD", &Evaluator::arxunload, false},
        {"COMMAND", &Evaluator::command, false},
        {"DEFUN", &Evaluator::defun, true},
        {"PRINC", &Evaluator::princ, false},
        {"PROGN", &Evaluator::progn, true},
        {"QUOTE", &Evaluator::quote, true},
        {"SETQ", &Evaluator::setq, true},
        {"STRCAT", &Evaluator::strcat, false},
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
        std::vector<Value> ignored = evaluateArguments(form);
        Value result;
        if (mHost.callApplicationFunction(name, result)) {
            return result;
        }
    }
    throw LispError("no function definition: " + name);
}

std::vector<Value> Evaluator::evaluateArguments(const std::vector<Value>& form) {
    std::vector<Value> arguments;
    for (std::size_t i = 1; i < form.size(); ++i) {
        arguments.push_back(evaluate(form[i]));
    }
    return arguments;
}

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
    for (const Value& argument : arguments) {
        switch (argument.kind) {
            case Value::Kind::kNil:
                break;  // nothing to feed, as when a recall chose nothing
            case Value::Kind::kString:
                mHost.feedCommandLine(argument.text);
                break;
            case Value::Kind::kInteger:
                mHost.feedCommandLine(std::to_string(argument.number));
                break;
            default:
                throw LispError("bad argument type: stringp " + printed(argument));
        }
    }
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

}  // namespace cadhost::lisp
