// Evaluation in the host's LISP: variables, calls of the built-in functions, of those that
// LISP defined and of the applications' functions, and the table of the built-ins.
#include "lispEvaluator.h"

#include "interruption.h"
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

}  // namespace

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
    // Every loop and every recursion evaluates a form at each turn, so none runs on after
    // Ctrl-C.
    if (interruptionRequested()) {
        clearInterruption();
        throw LispCancelled(true);
    }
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
    return progn(function.body);
}

}  // namespace cadhost::lisp
