// The LISP evaluator against a host that keeps what it was asked: each program's forms are
// evaluated in turn, as lines at the prompt are, and each form's value or error is what the
// prompt would show.
#include "lispEvaluator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cadhostTesting.h"
#include "lispReader.h"

namespace cadhost::lisp {
namespace {

using cadhost::testing::labelOf;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A host with two applications loaded, TORVEL.ARX and SAMPLE.ARX, and SAMPLE.ARX's file
// beside it. It keeps every request, in order, as "print TEXT", "feed TEXT", "call NAME",
// "load PATH", "unload NAME", "read-file PATH" or "read [PROMPT] word|line"; it has no
// files, and its input has ended.
class FakeLispHost : public LispHost {
  public:
    // One list for requests of different kinds, so a case can check their order across kinds, such
    // as an argument's "print x" before "call TORVEL".
    std::vector<std::string> requests;
    // Loading and unloading change this list, and (arx) shows it in its order. GoogleTest builds a
    // new fixture for each test, so a case starts again with these two names.
    std::vector<std::string> loaded = {"TORVEL.ARX", "SAMPLE.ARX"};
    // The applications' LISP functions, by name in capitals, and what each gives.
    std::map<std::string, Value> functions = {{"TORVEL", Value::ofString("LINE")},
                                              {"SAMPLE-NOTHING", Value::nothing()}};

    void print(const std::string& text) override { requests.push_back("print " + text); }
    // Each text is kept as a request of its own, so the list does not tell one call with two texts
    // from two calls with one.
    void feedCommandLines(const std::vector<std::string>& texts) override {
        for (const std::string& text : texts) {
            requests.push_back("feed " + text);
        }
    }
    // Leaves no entry in requests, so a case with an unknown function can expect an empty list
    // even if the evaluator asked here first. The lookup is exact: names must come in capitals,
    // which is why (torvel) is recorded as "call TORVEL".
    bool applicationDefines(const std::string& name) override { return functions.count(name) != 0; }
    bool callApplicationFunction(const std::string& name, Value& result) override {
        // Recorded before the lookup, so a call of a name that is not in the map would still show
        // up in the case's requests.
        requests.push_back("call " + name);
        auto found = functions.find(name);
        if (found == functions.end()) {
            return false;
        }
        // The value may be the one that stands for nothing, as for SAMPLE-NOTHING. The call then
        // still succeeds, and the prompt shows an empty text instead of nil.
        result = found->second;
        return true;
    }
    bool loadApplication(const std::string& path, std::string& why) override {
        requests.push_back("load " + path);
        // One path can be loaded and any other fails. The reason set here comes back in the LISP
        // error, as "arxload failed: cannot open NOPE.ARX", unless the program gave a second
        // argument to return in its place.
        if (path != "SAMPLE.ARX") {
            why = "cannot open " + path;
            return false;
        }
        // Goes at the end of the list without a check for an entry already there, so the case for
        // arxload unloads SAMPLE.ARX first.
        loaded.push_back(path);
        return true;
    }
    bool unloadApplication(const std::string& name, std::string& why) override {
        requests.push_back("unload " + name);
        // Matches the name exactly, capitals included, and the erase below takes out the first
        // match, leaving the order of the others as it was.
        auto found = std::find(loaded.begin(), loaded.end(), name);
        if (found == loaded.end()) {
            why = name + " is not loaded";
            return false;
        }
        loaded.erase(found);
        return true;
    }
    std::vector<std::string> applicationNames() override { return loaded; }
    bool readLispFile(const std::string& path, std::string&, std::string& why) override {
        // The recorded path shows what the evaluator made of the name: "x" arrives as "x.lsp",
        // "x.txt" unchanged, and "../d.1/x" as "../d.1/x.lsp", since a dot in a directory is no
        // extension.
        requests.push_back("read-file " + path);
        why = "there are no files here";
        return false;
    }
    // Returning false means the input has ended, which getstring turns into nil. The last word of
    // the request is how the cases see whether spaces were to be part of the answer.
    bool readLine(const std::string& prompt, std::string&, bool spaces) override {
        requests.push_back("read [" + prompt + "] " + (spaces ? "line" : "word"));
        return false;
    }
};

// Not derived from ::testing::Test, so that it can be combined with TestWithParam below and with
// plain Test further on. TestWithParam already has Test as a base, and a second one would make the
// fixture ambiguous.
class EvaluatorFixture {
  protected:
    // What the prompt shows for each form of the program, evaluated in turn: the printed
    // value, or "; error: " and the message.
    std::vector<std::string> run(const std::string& program) {
        // The whole program is read before its first form is evaluated, so a program that does not
        // read completely fails the check below whatever its forms do.
        ReadResult read = readForms(program);
        EXPECT_EQ(read.status, ReadResult::Status::kComplete) << program << ": " << read.error;
        std::vector<std::string> shown;
        // The forms share one evaluator, so what one sets or defines is there for the next, and
        // also for a later call of run in the same test.
        for (const Value& form : read.forms) {
            // The try is inside the loop, so an error ends its own form and the next one still
            // runs. Cases depend on this to look at the state after a failure: in "(f 1) x" the
            // call fails and x must then show its outer value.
            try {
                // Strings are shown in quotes with their escapes, so the text a is expected as
                // "\"a\"", while the host's print request for the same princ holds the bare text.
                shown.push_back(printed(evaluator.evaluate(form)));
            } catch (const LispError& error) {
                shown.push_back(std::string("; error: ") + error.what());
            }
        }
        return shown;
    }

    // Declared before the evaluator because members are initialised in the order of their
    // declaration, and the evaluator is built from the host. The tests read its requests after
    // running a program.
    FakeLispHost host;
    Evaluator evaluator{host};
};

struct EvaluationCase {
    // Serves the test names through labelOf. GoogleTest wants these unique within the suite and
    // made of letters, digits and underscores.
    const char* label;
    std::string program;
    // A form that shows nothing still needs its entry, an empty string, as (princ) does; the
    // number of entries is checked too.
    std::vector<std::string> shown;     // for each form of the program
    // Covers the whole program and not each form, so it does not say which form made a request. An
    // empty list asserts that the host was asked for nothing it records.
    std::vector<std::string> requests;  // what the host was asked, in order
};

// Integers have 32 bits: 65536 times 65536 is 2 to the 32nd and overflows, and -7 / 2 drops its
// fraction to give -3. In the strcase case, octal 201 is the byte 0x81, which begins a two-byte
// character, so the "a" after it belongs to that character and stays small while "b" becomes "B".
// Its expected literal is split because "\x81aB" would be read as one longer hex escape. In "(setq
// a 1 b)" the missing value is noticed before anything is set, so a is still nil.
const EvaluationCase kEvaluationCases[] = {
    // Conditions and loops evaluate only what they reach.
    {"IfEvaluatesOneBranch",
     "(if 1 (princ \"then\") (princ \"else\")) (if nil (princ \"then\")) (if nil 1 2)",
     {"\"then\"", "nil", "2"},
     {"print then"}},
    {"IfTakesTwoOrThreeArguments",
     "(if 1) (if 1 2 3 4)",
     {"; error: too few arguments", "; error: too many arguments"},
     {}},
    {"CondRunsTheFirstClauseThatHolds",
     "(cond (nil (princ \"a\")) ((princ \"b\") (princ \"c\") 3) (t (princ \"d\"))) "
     "(cond ((+ 1 1))) (cond (nil 1)) (cond 1)",
     {"3", "2", "nil", "; error: bad argument type: listp 1"},
     {"print b", "print c"}},
    {"WhileRepeatsUntilItsTestIsNil",
     "(setq i 0) (while (< i 3) (princ i) (setq i (+ i 1))) (while nil 1)",
     {"0", "3", "nil"},
     {"print 0", "print 1", "print 2"}},
    {"AndOrStopAtTheFirstThatDecides",
     "(and (princ 1) nil (princ 2)) (or nil (princ 3) (princ 4)) (and) (or)",
     {"nil", "T", "T", "nil"},
     {"print 1", "print 3"}},
    {"NotAndNull", "(not nil) (not 0) (null '()) (null \"\")", {"T", "nil", "T", "nil"}, {}},

    // Comparisons and integers.
    {"EqualityOfIntegersStringsAndSymbols",
     "(= 1 1 1) (= 1 2) (= \"a\" \"a\") (= 'a 'a) (= 1 \"1\") (/= 1 2) (/= \"a\" \"a\")",
     {"T", "nil", "T", "T", "nil", "T", "nil"},
     {}},
    {"NotEqualComparesNeighbours",
     "(/= 1 2 1) (/= 1 2 2) (/= 1) (/=)",
     {"T", "nil", "T", "; error: too few arguments"},
     {}},
    {"OrderOrEqual",
     "(<= 1 1 2) (<= 2 1) (>= 3 3 1) (>= 1 2) (<= \"a\" \"a\")",
     {"T", "nil", "T", "nil", "T"},
     {}},
    {"AtoiTakesTheLeadingIntegerAndItoaWritesOne",
     "(atoi \"42\") (atoi \" -7x\") (atoi \"x\") (atoi \"\") (atoi \"2147483648\") (atoi 5) "
     "(itoa -12) (itoa \"1\")",
     {"42", "-7", "0", "0", "; error: integer overflow", "; error: bad argument type: stringp 5",
      "\"-12\"", "; error: bad argument type: numberp \"1\""},
     {}},
    {"OrderOfIntegersAndStrings",
     "(< 1 2 3) (< 1 3 2) (> 3 2 1) (< \"a\" \"b\") (> \"a\" \"b\") (< 1 \"a\")",
     {"T", "nil", "T", "T", "nil", "; error: bad argument type: numberp \"a\""},
     {}},
    {"Arithmetic",
     "(+) (+ 1 2 3) (- 5) (- 10 4 1) (*) (* 2 3 4) (/ 7 2) (/ -7 2) (/ 7)",
     {"0", "6", "-5", "5", "1", "24", "3", "-3", "7"},
     {}},
    {"ArithmeticFaults",
     "(/ 1 0) (* 65536 65536) (+ 2147483647 1) (- -2147483648) (+ 1 \"2\")",
     {"; error: divide by zero", "; error: integer overflow", "; error: integer overflow",
      "; error: integer overflow", "; error: bad argument type: numberp \"2\""},
     {}},

    // Strings.
    {"StrcaseChangesOnlyAsciiLettersOfSingleByteCharacters",
     "(strcase \"Line 2\") (strcase \"LINE\" t) (strcase \"\\201\\141b\")",
     {"\"LINE 2\"", "\"line\"",
      "\"\x81"
      "aB\""},
     {}},
    {"SubstrCountsBytesFromOne",
     "(substr \"abcdef\" 2 3) (substr \"abc\" 2) (substr \"abc\" 4) (substr \"abc\" 1 0) "
     "(substr \"abc\" 0)",
     {"\"bcd\"", "\"bc\"", "\"\"", "\"\"", "; error: bad argument value: 0"},
     {}},
    {"StrlenAddsTheBytes", "(strlen) (strlen \"abc\") (strlen \"ab\" \"c\")", {"0", "3", "3"}, {}},

    // Input: a host that has none.
    {"GetstringAtTheEndOfTheInputIsNil", "(getstring \"Name: \")", {"nil"}, {"read [Name: ] word"}},
    // A space ends the answer unless the first of two arguments, or the only one that is no
    // string, is non-nil.
    {"GetstringTakesSpacesOnlyWithCR",
     "(getstring) (getstring \"A: \") (getstring T) (getstring T \"B: \") (getstring nil \"C: \") "
     "(getstring 1 \"D: \")",
     {"nil", "nil", "nil", "nil", "nil", "nil"},
     {"read [] word", "read [A: ] word", "read [] line", "read [B: ] line", "read [C: ] word",
      "read [D: ] line"}},
    {"LoadSaysWhyItCannotRead",
     "(load \"x.lsp\") (load \"x.lsp\" 'none)",
     {"; error: load failed: there are no files here", "NONE"},
     {"read-file x.lsp", "read-file x.lsp"}},
    {"LoadTakesANameWithoutExtensionForALispFile",
     "(load \"x\" 0) (load \"../d.1/x\" 0) (load \"x.txt\" 0)",
     {"0", "0", "0"},
     {"read-file x.lsp", "read-file ../d.1/x.lsp", "read-file x.txt"}},
    // Atoms and quote.
    {"AtomsAreTheirOwnValues", R"(42 "a" t)", {"42", "\"a\"", "T"}, {}},
    {"AnUnsetVariableIsNil", "x", {"nil"}, {}},
    {"QuoteGivesItsFormUnevaluated", "'(princ \"a\") (quote x)", {"(PRINC \"a\")", "X"}, {}},
    {"QuoteTakesOneArgument",
     "(quote) (quote a b)",
     {"; error: too few arguments", "; error: too many arguments"},
     {}},
    {"NamesInAnyCase", "(SETQ Abc 1) abc (DeFun F () 2) (f)", {"1", "1", "F", "2"}, {}},

    // setq.
    {"SetqSetsPairsInOrderAndGivesTheLastValue",
     "(setq a \"x\" b (strcat a a)) a b",
     {"\"xx\"", "\"x\"", "\"xx\""},
     {}},
    {"SetqWithoutItsValue",
     "(setq a) (setq a 1 b) a",
     {"; error: too few arguments", "; error: too few arguments", "nil"},
     {}},
    {"SetqNeedsANameThatIsNotT",
     "(setq t 1) (setq 1 2) (setq \"a\" 2)",
     {"; error: bad argument type: symbolp T", "; error: bad argument type: symbolp 1",
      "; error: bad argument type: symbolp \"a\""},
     {}},

    // defun and calls of what LISP defined.
    {"DefunGivesTheNameAndTheCallItsLastForm",
     "(defun f (x) (princ x) (strcat x \"!\")) (f \"a\")",
     {"F", "\"a!\""},
     {"print a"}},
    {"AFunctionWithoutParametersOrBody",
     "(defun f nil) (f) (defun g ()) (g)",
     {"F", "nil", "G", "nil"},
     {}},
    {"ParametersGetTheirValuesBack",
     "(setq x \"outer\") (defun f (x) x) (f \"in\") x",
     {"\"outer\"", "F", "\"in\"", "\"outer\""},
     {}},
    {"LocalsStartAsNilAndGetTheirValuesBack",
     "(setq y \"outer\") (defun f (a / y) (princ y) (setq y a)) (f 1) y",
     {"\"outer\"", "F", "1", "\"outer\""},
     {"print nil"}},
    {"ANameBoundTwiceInOneCallGetsItsFormerValueBack",
     "(setq x \"outer\") (defun f (x / x) x) (f 1) x",
     {"\"outer\"", "F", "nil", "\"outer\""},
     {}},
    {"AParameterUnsetBeforeTheCallIsUnsetAfterIt",
     "(defun f (x) x) (f 1) x",
     {"F", "1", "nil"},
     {}},
    {"ParametersGetTheirValuesBackAfterAnError",
     "(setq x \"outer\") (defun f (x) (strcat x)) (f 1) x",
     {"\"outer\"", "F", "; error: bad argument type: stringp 1", "\"outer\""},
     {}},
    {"ASetqInsideACallSetsTheParameterOnly",
     "(setq x 1) (defun f (x) (setq x 2) (setq z 3)) (f 0) x z",
     {"1", "F", "3", "1", "3"},
     {}},
    {"ArgumentsAreEvaluatedBeforeTheCallInOrder",
     "(defun f (a b) b) (f (princ \"1\") (princ \"2\"))",
     {"F", "\"2\""},
     {"print 1", "print 2"}},
    {"TooFewOrTooManyArguments",
     "(defun f (a b) a) (f 1) (f 1 2 3)",
     {"F", "; error: too few arguments", "; error: too many arguments"},
     {}},
    {"DefunNeedsANameAndAList",
     "(defun) (defun f) (defun \"f\" ()) (defun f x 1)",
     {"; error: too few arguments", "; error: too few arguments",
      "; error: bad argument type: symbolp \"f\"", "; error: bad argument type: listp X"},
     {}},
    {"ParametersNeedNames",
     "(defun f (t) 1) (defun g (1) 1) (f)",
     {"; error: bad argument type: symbolp T", "; error: bad argument type: symbolp 1",
      "; error: no function definition: F"},
     {}},
    {"AFunctionThatDefinesItselfAnewWhileItRuns",
     "(defun f () (defun f () 2) 1) (f) (f)",
     {"F", "1", "2"},
     {}},
    {"EndlessRecursionStopsAndTheNextLineRuns",
     "(defun f () (f)) (f) (defun g (n) (progn (progn n))) (g 5)",
     {"F", "; error: too deep recursion", "G", "5"},
     {}},
    {"LispDefinesOverOrdinaryBuiltins",
     "(defun strcat (a) \"mine\") (strcat \"x\")",
     {"STRCAT", "\"mine\""},
     {}},
    {"LispDefinesNotOverSpecialForms", "(defun quote (a) \"mine\") (quote x)", {"QUOTE", "X"}, {}},
    {"LispDefinesOverApplicationFunctions",
     "(defun torvel () \"lisp\") (torvel)",
     {"TORVEL", "\"lisp\""},
     {}},

    // progn, princ, strcat.
    {"PrognGivesItsLastForm", "(progn (setq a 1) (setq b 2)) (progn)", {"2", "nil"}, {}},
    {"PrincWritesAsItIsAndGivesItsArgument",
     "(princ \"a\\nb\") (princ 12) (princ '(a \"b\"))",
     {"\"a\\nb\"", "12", "(A \"b\")"},
     {"print a\nb", "print 12", "print (A \"b\")"}},
    {"PrincWithoutArgumentsWritesNothingAndShowsNothing",
     "(princ) (princ 1 2)",
     {"", "; error: too many arguments"},
     {}},
    {"StrcatJoinsStrings", "(strcat) (strcat \"a\" \"\" \"bc\")", {"\"\"", "\"abc\""}, {}},
    {"StrcatTakesOnlyStrings",
     "(strcat \"a\" 1) (strcat nil)",
     {"; error: bad argument type: stringp 1", "; error: bad argument type: stringp nil"},
     {}},

    // command.
    {"CommandFeedsStringsAndIntegersAndSkipsNil",
     "(command \"LINE\" 5 nil (strcat \"(pr\" \"inc)\")) (command)",
     {"nil", "nil"},
     {"feed LINE", "feed 5", "feed (princ)"}},
    {"CommandStopsAtAnArgumentItCannotFeed",
     "(command \"A\" 'b \"C\")",
     {"; error: bad argument type: stringp B"},
     {"feed A"}},
    {"CommandRunsARecalledText", "(command (torvel))", {"nil"}, {"call TORVEL", "feed LINE"}},

    // Functions of the applications and unknown functions.
    {"AnApplicationFunctionGivesItsResult",
     "(torvel) (sample-nothing)",
     {"\"LINE\"", ""},
     {"call TORVEL", "call SAMPLE-NOTHING"}},
    {"AnApplicationFunctionsArgumentsAreEvaluatedAndIgnored",
     "(torvel (princ \"x\") 2)",
     {"\"LINE\""},
     {"print x", "call TORVEL"}},
    {"AnUnknownFunctionEvaluatesNoArgument",
     "(nosuch (princ \"x\"))",
     {"; error: no function definition: NOSUCH"},
     {}},
    {"AHeadThatNamesNoFunction",
     "(1 2) (\"a\") ((quote f))",
     {"; error: bad function: 1", "; error: bad function: \"a\"",
      "; error: bad function: (QUOTE F)"},
     {}},

    // Applications.
    {"ArxlistsTheLoadedApplications",
     "(arx) (arx 1)",
     {"(\"TORVEL.ARX\" \"SAMPLE.ARX\")", "; error: too many arguments"},
     {}},
    {"ArxunloadGivesItsArgument",
     "(arxunload \"SAMPLE.ARX\") (arx)",
     {"\"SAMPLE.ARX\"", "(\"TORVEL.ARX\")"},
     {"unload SAMPLE.ARX"}},
    {"ArxGivesNilWithNothingLoaded",
     "(arxunload \"TORVEL.ARX\") (arxunload \"SAMPLE.ARX\") (arx)",
     {"\"TORVEL.ARX\"", "\"SAMPLE.ARX\"", "nil"},
     {"unload TORVEL.ARX", "unload SAMPLE.ARX"}},
    {"ArxloadGivesItsArgument",
     "(arxunload \"SAMPLE.ARX\") (arxload \"SAMPLE.ARX\")",
     {"\"SAMPLE.ARX\"", "\"SAMPLE.ARX\""},
     {"unload SAMPLE.ARX", "load SAMPLE.ARX"}},
    {"AFailureIsAnErrorWithTheHostsReason",
     "(arxload \"NOPE.ARX\") (arxunload \"NOPE.ARX\")",
     {"; error: arxload failed: cannot open NOPE.ARX",
      "; error: arxunload failed: NOPE.ARX is not loaded"},
     {"load NOPE.ARX", "unload NOPE.ARX"}},
    {"AFailureGivesTheSecondArgumentWhenThereIsOne",
     "(arxload \"NOPE.ARX\" 'failed) (arxunload \"NOPE.ARX\" nil)",
     {"FAILED", "nil"},
     {"load NOPE.ARX", "unload NOPE.ARX"}},
    {"ArxloadAndArxunloadTakeOneStringAndAtMostTwoArguments",
     "(arxload) (arxload 1) (arxunload 'a) (arxunload \"a\" 1 2)",
     {"; error: too few arguments", "; error: bad argument type: stringp 1",
      "; error: bad argument type: stringp A", "; error: too many arguments"},
     {}},
};

// GoogleTest constructs this class anew for each case, so definitions, variables and recorded
// requests never pass from one row of the table to another.
class EvaluationTest : public EvaluatorFixture, public ::testing::TestWithParam<EvaluationCase> {};

TEST_P(EvaluationTest, ShowsEachFormsValueAndAsksTheHost) {
    const EvaluationCase& c = GetParam();
    // Has to come before the check of the requests, since running the program is what fills them.
    // Both matchers compare the count and the order as well as the elements.
    EXPECT_THAT(run(c.program), ElementsAreArray(c.shown));
    EXPECT_THAT(host.requests, ElementsAreArray(c.requests));
}

using table_cases::operator<<;  // each case printed as its label
INSTANTIATE_TEST_SUITE_P(Evaluator, EvaluationTest, ::testing::ValuesIn(kEvaluationCases),
                         labelOf<EvaluationCase>);

// --- What the session asks of the evaluator besides evaluation -----------------------

class EvaluatorTest : public EvaluatorFixture, public ::testing::Test {};

TEST_F(EvaluatorTest, DefinedNamesInCapitalsInOrderAndFoundInAnyCase) {
    // Defined in the reverse of the order expected below, so names given back in order of
    // definition would fail. The values run returns are not looked at; a failed defun would show
    // as a missing name.
    run("(defun to () 1) (defun c:to () 2) (defun Alpha () 3)");
    EXPECT_THAT(evaluator.definedNames(), ElementsAre("ALPHA", "C:TO", "TO"));
    // The name is found whatever its case, although it was defined as c:to and is listed as C:TO.
    EXPECT_TRUE(evaluator.defines("c:To"));
    EXPECT_TRUE(evaluator.defines("ALPHA"));
    EXPECT_FALSE(evaluator.defines("strcat")) << "a built-in is not defined by LISP";
    EXPECT_FALSE(evaluator.defines("torvel")) << "nor is an application's function";
}

// (progn (progn ... 1)), the forms nested as deep as asked.
std::string nestedProgn(int depth) {
    // A depth of 2 gives "(progn (progn 1))", and a depth of 0 gives "1". The value is 1 at any
    // depth, so a different result comes from the nesting alone.
    std::string program;
    for (int i = 0; i < depth; ++i) {
        program += "(progn ";
    }
    // The round brackets choose the constructor that repeats a character. Braces would choose the
    // list of characters instead.
    return program + "1" + std::string(depth, ')');
}

TEST_F(EvaluatorTest, AnEvaluationTooDeepLeavesTheDepthAsItWas) {
    int deepest = 0;
    // Searches for the limit rather than naming it, so the test holds if the limit changes. It
    // ends with deepest as the last depth that gave 1 and deepest + 1 as the first that did not.
    // The bound of 100000 ends the search if there is no limit, and the check of the error below
    // then fails.
    while (deepest < 100000 && run(nestedProgn(deepest + 1)) == std::vector<std::string>{"1"}) {
        ++deepest;
    }
    // Stops the test here if even modest nesting fails, for instance with deepest still 0 because
    // the first program went wrong.
    ASSERT_GE(deepest, 100) << "deep enough for what a session needs";
    EXPECT_THAT(run(nestedProgn(deepest + 1)), ElementsAre("; error: too deep recursion"));
    // The point of the test: the same evaluator has just failed one level deeper. If the error had
    // left even one level counted, this program, which uses the limit in full, would now fail as
    // well.
    EXPECT_THAT(run(nestedProgn(deepest)), ElementsAre("1"));
}

TEST_F(EvaluatorTest, ClearForgetsFunctionsAndVariables) {
    // Sets one function and one variable, since clear has to forget both kinds.
    run("(defun f () 1) (setq v 2)");
    evaluator.clear();
    EXPECT_THAT(evaluator.definedNames(), IsEmpty());
    // The two kinds are missed in different ways: an unset variable is nil without an error, while
    // a call of a forgotten function is an error. That the forms run at all shows that the
    // evaluator can still be used after clear.
    EXPECT_THAT(run("v (f)"), ElementsAre("nil", "; error: no function definition: F"));
}

}  // namespace
}  // namespace cadhost::lisp
