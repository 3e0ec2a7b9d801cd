// The functions of the host's LISP that call on the host: printing, (command), loading
// applications and LISP files, and reading a line.
#include "lispArguments.h"
#include "lispEvaluator.h"
#include "lispReader.h"
#include "textUtil.h"

namespace cadhost::lisp {

Value Evaluator::princ(const std::vector<Value>& arguments) {
    expectCount(arguments, 0, 1);
    if (arguments.empty()) {
        return Value::nothing();
    }
    mHost.print(displayed(arguments[0]));
    return arguments[0];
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
    return progn(read.forms);
}

}  // namespace cadhost::lisp
