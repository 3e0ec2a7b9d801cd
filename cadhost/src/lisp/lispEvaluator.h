// The host's small LISP: evaluation, the built-in functions, and the functions that LISP
// itself defines.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lispValue.h"

namespace cadhost::lisp {

// An evaluation failed; the text is what the host prints after "; error: ".
class LispError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The user cancelled the evaluation: Ctrl-C while it ran (interrupted), or a prompt.
class LispCancelled : public LispError {
  public:
    explicit LispCancelled(bool interrupted = false)
        : LispError("Function cancelled"), mInterrupted(interrupted) {}
    bool interrupted() const { return mInterrupted; }

  private:
    bool mInterrupted;
};

// What the evaluator needs of the host that runs it. Texts are in the host's code page.
class LispHost {
  public:
    virtual ~LispHost() = default;
    virtual void print(const std::string& text) = 0;
    // Runs the texts of one (command) call as lines typed at the command prompt, in order;
    // the prompts of a command that one starts take their answers from those after it.
    virtual void feedCommandLines(const std::vector<std::string>& texts) = 0;
    virtual bool applicationDefines(const std::string& name) = 0;
    // Calls the LISP function that a loaded application defines; false when none does.
    virtual bool callApplicationFunction(const std::string& name, Value& result) = 0;
    virtual bool loadApplication(const std::string& path, std::string& why) = 0;
    virtual bool unloadApplication(const std::string& name, std::string& why) = 0;
    virtual std::vector<std::string> applicationNames() = 0;
    // Reads an answer that the user types or the script gives, after the prompt; false when
    // the input has ended. Of the words typed after a command's name, the answer is the next
    // word, or with spaces all of them; otherwise it is the next input line.
    virtual bool readLine(const std::string& prompt, std::string& line, bool spaces) {
        (void)prompt;
        (void)line;
        (void)spaces;
        return false;
    }
    // The text of a LISP file in the code page; false with the reason when it cannot be read.
    virtual bool readLispFile(const std::string& path, std::string& text, std::string& why) {
        (void)path;
        (void)text;
        why = "there are no files here";
        return false;
    }
};

class Evaluator {
  public:
    explicit Evaluator(LispHost& host) : mHost(host) {}

    // Evaluates one form; a failure throws LispError, and Ctrl-C (interruption.h) while it
    // runs LispCancelled.
    Value evaluate(const Value& form);
    // Forgets every function and variable that LISP defined.
    void clear();
    // Whether LISP defined a function of the name, in any case.
    bool defines(const std::string& name) const;
    // The names of the functions that LISP defined, in capitals, in order.
    std::vector<std::string> definedNames() const;
    // The names of the built-in functions, in order.
    static std::vector<std::string> builtinNames();
    // Whether the function of the name, in any case, built in or defined here, takes no
    // arguments.
    bool takesNoArguments(const std::string& name) const;

  private:
    struct Function {
        std::vector<std::string> parameters;
        std::vector<std::string> locals;
        std::vector<Value> body;
    };
    using Builtin = Value (Evaluator::*)(const std::vector<Value>& arguments);
    struct BuiltinEntry {
        const char* name;
        Builtin run;
        bool special;  // takes its arguments unevaluated
        bool noArguments = false;
    };
    static const std::vector<BuiltinEntry>& builtins();

    Value call(const std::vector<Value>& form);
    std::vector<Value> evaluateArguments(const std::vector<Value>& form);
    Value callDefined(const Function& function, const std::vector<Value>& arguments);

    Value quote(const std::vector<Value>& arguments);
    Value setq(const std::vector<Value>& arguments);
    Value defun(const std::vector<Value>& arguments);
    Value progn(const std::vector<Value>& arguments);
    Value princ(const std::vector<Value>& arguments);
    Value strcat(const std::vector<Value>& arguments);
    Value command(const std::vector<Value>& arguments);
    Value applicationCall(const std::vector<Value>& arguments, const char* function,
                          bool (LispHost::*operation)(const std::string&, std::string&));
    Value arxload(const std::vector<Value>& arguments);
    Value arxunload(const std::vector<Value>& arguments);
    Value arx(const std::vector<Value>& arguments);
    Value ifForm(const std::vector<Value>& arguments);
    Value cond(const std::vector<Value>& arguments);
    Value whileForm(const std::vector<Value>& arguments);
    Value andForm(const std::vector<Value>& arguments);
    Value orForm(const std::vector<Value>& arguments);
    Value notForm(const std::vector<Value>& arguments);
    Value equal(const std::vector<Value>& arguments);
    Value notEqual(const std::vector<Value>& arguments);
    Value less(const std::vector<Value>& arguments);
    Value lessOrEqual(const std::vector<Value>& arguments);
    Value greater(const std::vector<Value>& arguments);
    Value greaterOrEqual(const std::vector<Value>& arguments);
    Value atoi(const std::vector<Value>& arguments);
    Value itoa(const std::vector<Value>& arguments);
    Value plus(const std::vector<Value>& arguments);
    Value minus(const std::vector<Value>& arguments);
    Value times(const std::vector<Value>& arguments);
    Value divide(const std::vector<Value>& arguments);
    Value strcase(const std::vector<Value>& arguments);
    Value substr(const std::vector<Value>& arguments);
    Value strlen(const std::vector<Value>& arguments);
    Value getstring(const std::vector<Value>& arguments);
    Value load(const std::vector<Value>& arguments);

    LispHost& mHost;
    std::map<std::string, Function> mFunctions;
    std::map<std::string, Value> mVariables;
    int mDepth = 0;
};

}  // namespace cadhost::lisp
