// The special forms of the host's LISP, which take their arguments unevaluated (QUOTE, SETQ,
// DEFUN, PROGN, IF, COND, WHILE, AND, OR), and NOT.
#include "lispArguments.h"
#include "lispEvaluator.h"

namespace cadhost::lisp {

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

// Evaluates the forms in turn and gives the last one's value: PROGN's, a function's body's
// and a loaded file's.
Value Evaluator::progn(const std::vector<Value>& arguments) {
    Value result;
    for (const Value& form : arguments) {
        result = evaluate(form);
    }
    return result;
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

}  // namespace cadhost::lisp
