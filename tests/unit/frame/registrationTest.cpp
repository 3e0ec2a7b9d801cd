// The function table's definitions for LISP, invocations, and commands on the host's
// command stack.
#include <adslib.h>

#include <string>

#include "frame/arxApplication.h"
#include "platformFixture.h"

namespace {

// Names of the table functions that ran, in order. It is a global because a table function takes
// no arguments and has no other way to reach the test; SetUp empties it.
std::vector<std::string> gRan;

// Returns RTERROR on purpose: a command's result must come out the same whatever status it
// returns.
int commandFn() {
    gRan.push_back("command");
    return RTERROR;
}
int lispFn() {
    gRan.push_back("lisp");
    return RTNORM;
}
// Sets its own LISP result before it returns, so a test can tell whether the invocation leaves
// that result alone.
int externalFn() {
    gRan.push_back("external");
    acedRetStr("from external");
    return RTNORM;
}
int failingFn() {
    gRan.push_back("failing");
    return RTERROR;
}

class RegistrationTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        gRan.clear();
    }

    // The table of one entry of each kind, at indexes 0, 1 and 2.
    void addOneOfEachKind() {
        app.addFunction("C:FIRST", commandFn, kCommand);
        app.addFunction("second", lispFn, kLispFunction);
        app.addFunction("third", externalFn, kExternalFunction);
    }

    // The part of the call log that concerns definitions, leaving out lookups and result calls
    // that would clutter a comparison.
    std::vector<std::string> definitionCalls() {
        return callsStartingWith({"acedDefun", "acedRegFunc", "acedUndef"});
    }

    // A new application for each test, so its table starts empty and the first entry added has
    // index 0.
    CArxApplication app;
    int packet = 0;
};

TEST_F(RegistrationTest, EmptyTableDefinesNothingAndInvokesNothing) {
    EXPECT_EQ(app.registerFunctions(1), 1);
    EXPECT_EQ(app.invokeFunction(), 0);
    app.registerCommands();
    EXPECT_EQ(app.unregisterFunctions(1), 1);
    EXPECT_TRUE(simtest::call_log().empty()) << "not even the function code was asked for";
    EXPECT_TRUE(simtest::host::transcript().empty());
}

// A registration mode and the exact calls it must lead to, in order.
struct ModeCase {
    int mode;
    std::vector<std::string> calls;
    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << "mode " << c.mode; }
};

class RegisterModes : public RegistrationTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RegisterModes, DefinesTheSelectedEntriesUnderTheirIndexes) {
    addOneOfEachKind();
    EXPECT_EQ(app.registerFunctions(GetParam().mode), 1);
    std::vector<std::string> calls = definitionCalls();
    for (std::string& call : calls) {
        // The function pointer's stable name is not what this test is about.
        if (call.rfind("acedRegFunc", 0) == 0) {
            // Keeps the text before the parenthesis and the text from the first comma on, so
            // "acedRegFunc(NAME, 2)" becomes "acedRegFunc(fn, 2)" whatever NAME is.
            call = call.substr(0, call.find('(')) + "(fn" + call.substr(call.find(','));
        }
    }
    EXPECT_EQ(calls, GetParam().calls);
}

// Mode 1 selects all three entries; 0, 2 and -1 select only the external one, so the mode is not a
// plain true or false. The code stays the entry's table index: "third" keeps 2 even when it is the
// only one defined. An external entry is defined for LISP first and registered after that.
INSTANTIATE_TEST_SUITE_P(
    Modes, RegisterModes,
    ::testing::Values(ModeCase{1,
                               {"acedDefun(\"C:FIRST\", 0)", "acedDefun(\"second\", 1)",
                                "acedDefun(\"third\", 2)", "acedRegFunc(fn, 2)"}},
                      ModeCase{0, {"acedDefun(\"third\", 2)", "acedRegFunc(fn, 2)"}},
                      ModeCase{2, {"acedDefun(\"third\", 2)", "acedRegFunc(fn, 2)"}},
                      ModeCase{-1, {"acedDefun(\"third\", 2)", "acedRegFunc(fn, 2)"}}));

TEST_F(RegistrationTest, ExternalFunctionIsRegisteredWithItsOwnFunction) {
    addOneOfEachKind();
    app.registerFunctions(0);
    EXPECT_EQ(
        simtest::call_log().back(),
        "acedRegFunc(" + simtest::object_name(reinterpret_cast<const void*>(&externalFn)) + ", 2)");
}

TEST_F(RegistrationTest, DefunFailureStopsAtTheFailingEntryWithItsName) {
    app.addFunction("one", lispFn, kLispFunction);
    app.addFunction("two", lispFn, kLispFunction);
    app.addFunction("three", lispFn, kLispFunction);
    simtest::host::fail_defun_name("two");

    EXPECT_EQ(app.registerFunctions(1), 0);
    EXPECT_EQ(definitionCalls(),
              (std::vector<std::string>{"acedDefun(\"one\", 0)", "acedDefun(\"two\", 1)"}));
    EXPECT_EQ(simtest::host::transcript(),
              "\n\xc7\xd4\xbc\xf6(two)\xb8\xa6 \xc1\xa4\xc0\xc7\xc7\xd2 \xbc\xf6 \xbe\xf8\xbd\xc0"
              "\xb4\xcf\xb4\xd9!");
    ASSERT_NE(sim::host::find_lisp_definition("one"), nullptr) << "earlier definitions stay";
    EXPECT_EQ(sim::host::find_lisp_definition("three"), nullptr);
}

TEST_F(RegistrationTest, RegFuncFailureStopsButLeavesTheEntryDefinedForLisp) {
    app.addFunction("ext", externalFn, kExternalFunction);
    app.addFunction("after", lispFn, kLispFunction);
    simtest::host::fail_regfunc_code(0);

    EXPECT_EQ(app.registerFunctions(1), 0);
    EXPECT_NE(sim::host::find_lisp_definition("ext"), nullptr);
    EXPECT_EQ(sim::host::find_lisp_definition("after"), nullptr);
    EXPECT_EQ(simtest::host::transcript(),
              "\n\xc7\xd4\xbc\xf6(ext)\xb8\xa6 \xbf\xdc\xba\xce\xc8\xa3\xc3\xe2\xbf\xeb\xc0\xb8"
              "\xb7\xce \xc1\xa4\xc0\xc7\xc7\xd2 \xbc\xf6 \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9!");
}

TEST_F(RegistrationTest, TwoDrawingsDefineTheTableTwiceWithTheSameCodes) {
    addOneOfEachKind();
    app.dispatchMessage(AcRx::kLoadDwgMsg, &packet);
    std::vector<std::string> first = definitionCalls();
    simtest::clear_call_log();
    app.dispatchMessage(AcRx::kLoadDwgMsg, &packet);
    EXPECT_EQ(definitionCalls(), first);
    EXPECT_EQ(first.size(), 4u);
}

// An entry to invoke, the LISP result it must leave, and the acedRet calls expected, whether they
// come from the function itself or from the invocation.
struct InvokeCase {
    const char* name;
    TableFunction function;
    FunctionKind kind;
    sim::host::LispResult::Kind result;
    std::vector<std::string> retCalls;
    friend void PrintTo(const InvokeCase& c, std::ostream* os) { *os << c.name; }
};

class InvokeByKind : public RegistrationTest, public ::testing::WithParamInterface<InvokeCase> {};

TEST_P(InvokeByKind, SetsTheLispResultThatTheKindAndStatusCallFor) {
    const InvokeCase& c = GetParam();
    app.addFunction("padding", lispFn, kLispFunction);
    app.addFunction(c.name, c.function, c.kind);
    simtest::host::set_function_code(1);

    EXPECT_EQ(app.dispatchMessage(AcRx::kInvkSubrMsg, &packet), AcRx::kRetOK);
    EXPECT_EQ(gRan.size(), 1u);
    EXPECT_EQ(simtest::host::lisp_result().kind, c.result);
    EXPECT_EQ(callsStartingWith({"acedRet"}), c.retCalls);
}

// A command gives a void result although commandFn returns RTERROR. For the other two kinds RTNORM
// adds no result call, so "works" leaves none and "ext" keeps its own string, while RTERROR gives
// nil.
INSTANTIATE_TEST_SUITE_P(
    KindsAndStatuses, InvokeByKind,
    ::testing::Values(
        InvokeCase{"C:FAILS", commandFn, kCommand, sim::host::LispResult::kVoid, {"acedRetVoid()"}},
        InvokeCase{"works", lispFn, kLispFunction, sim::host::LispResult::kNone, {}},
        InvokeCase{
            "fails", failingFn, kLispFunction, sim::host::LispResult::kNil, {"acedRetNil()"}},
        InvokeCase{"ext",
                   externalFn,
                   kExternalFunction,
                   sim::host::LispResult::kString,
                   {"acedRetStr(\"from external\")"}},
        InvokeCase{"extfails",
                   failingFn,
                   kExternalFunction,
                   sim::host::LispResult::kNil,
                   {"acedRetNil()"}}));

// Lets the command below reach the application, since table functions take no arguments.
CArxApplication* gGrowingApplication = nullptr;

// A command that adds entries to its own table, which moves the table's block.
int growsTheTable() {
    gRan.push_back("grows");
    // Each addition reallocates the block, so 64 of them give it ample chance to move while the
    // entry that was invoked is still running.
    for (int i = 0; i < 64; ++i) {
        gGrowingApplication->addFunction("added", lispFn, kLispFunction);
    }
    return RTNORM;
}

TEST_F(RegistrationTest, AFunctionThatMovesTheTableStillGetsTheResultOfItsKind) {
    gGrowingApplication = &app;
    app.addFunction("C:GROW", growsTheTable, kCommand);
    simtest::host::set_function_code(0);
    EXPECT_EQ(app.invokeFunction(), 1);
    EXPECT_EQ(gRan, std::vector<std::string>{"grows"});
    EXPECT_EQ(simtest::host::lisp_result().kind, sim::host::LispResult::kVoid);
    EXPECT_EQ(app.functionCount(), 65);
}

class InvokeOutsideTheTable : public RegistrationTest, public ::testing::WithParamInterface<int> {};

TEST_P(InvokeOutsideTheTable, SaysUnknownSubroutineAndRunsNothing) {
    addOneOfEachKind();
    simtest::host::set_function_code(GetParam());
    EXPECT_EQ(app.invokeFunction(), 0);
    EXPECT_TRUE(gRan.empty());
    EXPECT_EQ(simtest::host::transcript(), "\nUnknown subroutine!");
    EXPECT_EQ(simtest::host::lisp_result().kind, sim::host::LispResult::kNone);
}

// With three entries the valid codes are 0 to 2. The value 3 is the first past the end, and the
// negative codes show that the lower bound is checked too.
INSTANTIATE_TEST_SUITE_P(Codes, InvokeOutsideTheTable, ::testing::Values(3, 4, -1, INT32_MIN));

TEST_F(RegistrationTest, UnregisterUndefinesTheSelectedEntriesAndEmptiesTheTable) {
    addOneOfEachKind();
    EXPECT_EQ(app.unregisterFunctions(0), 1);
    EXPECT_EQ(definitionCalls(), std::vector<std::string>{"acedUndef(\"third\", 2)"});
    EXPECT_EQ(app.functionCount(), 0);

    addOneOfEachKind();
    simtest::clear_call_log();
    EXPECT_EQ(app.unregisterFunctions(1), 1);
    EXPECT_EQ(definitionCalls(),
              (std::vector<std::string>{"acedUndef(\"C:FIRST\", 0)", "acedUndef(\"second\", 1)",
                                        "acedUndef(\"third\", 2)"}));
    EXPECT_EQ(app.functionCount(), 0);
}

// A name as the table holds it, and the name the command stack must receive.
struct CommandCase {
    const char* entryName;
    const char* commandName;
    friend void PrintTo(const CommandCase& c, std::ostream* os) {
        *os << '"' << c.entryName << '"';
    }
};

class CommandNames : public RegistrationTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandNames, AddsTheCommandWithoutACapitalCPrefix) {
    app.setGroupName("GROUP");
    // An entry of another kind comes first, to show that only commands reach the stack.
    app.addFunction("lisp", lispFn, kLispFunction);
    app.addFunction(GetParam().entryName, commandFn, kCommand);
    app.registerCommands();

    std::vector<sim::host::Command> commands = sim::host::commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].group, "GROUP");
    EXPECT_EQ(commands[0].globalName, GetParam().commandName);
    // The global and the local name are the same text; no translated name is supplied.
    EXPECT_EQ(commands[0].localName, GetParam().commandName);
    EXPECT_EQ(commands[0].flags, 0);
    EXPECT_EQ(commands[0].function, &commandFn);
    EXPECT_EQ(commands[0].code, -1);
}

// Only a capital C followed at once by a colon is removed. "C:DRAW" loses two characters and "C:"
// becomes an empty name, while "c:draw" and "CC:X" stay whole.
INSTANTIATE_TEST_SUITE_P(Prefixes, CommandNames,
                         ::testing::Values(CommandCase{"C:DRAW", "DRAW"},
                                           CommandCase{"c:draw", "c:draw"},
                                           CommandCase{"DRAW", "DRAW"}, CommandCase{"C:", ""},
                                           CommandCase{"CC:X", "CC:X"}));

TEST_F(RegistrationTest, CommandsAreLookedUpAfreshAndSkippedWhenTheStackIsMissing) {
    app.setGroupName("G");
    app.addFunction("C:ONE", commandFn, kCommand);
    app.addFunction("C:TWO", commandFn, kCommand);
    simtest::host::replace_service(ACRX_COMMAND_DOCK, simtest::host::foreign_object());
    app.registerCommands();
    app.removeCommands();
    EXPECT_TRUE(sim::host::commands().empty());
    EXPECT_TRUE(callsStartingWith({"addCommand", "removeGroup"}).empty());
    EXPECT_EQ(callsStartingWith({"registry.at(\"ACAD_REGISTERED_COMMANDS\")"}).size(), 3u)
        << "one lookup for each command entry and one for the removal";
    EXPECT_TRUE(simtest::host::transcript().empty());
}

TEST_F(RegistrationTest, RemoveCommandsRemovesTheWholeGroupByName) {
    app.setGroupName("MINE");
    app.addFunction("C:ONE", commandFn, kCommand);
    app.addFunction("C:TWO", commandFn, kCommand);
    app.registerCommands();
    EXPECT_EQ(sim::host::commands().size(), 2u);
    app.removeCommands();
    EXPECT_TRUE(sim::host::commands().empty());
    // One call with the group name removes both commands; they are not removed one by one.
    EXPECT_EQ(callsStartingWith({"removeGroup"}),
              std::vector<std::string>{"removeGroup(\"MINE\")"});
}

TEST_F(RegistrationTest, OverlongCommandNameIsRefusedAndTheNextEntryStillAdded) {
    std::string longest(255, 'A');
    // The limit of 255 characters applies to the name without its prefix: 256 are refused, while
    // an entry of 257 characters, "C:" included, is accepted. The refused entry comes first to
    // show that the loop goes on.
    std::string tooLong = "C:" + std::string(256, 'B');
    app.setGroupName("G");
    app.addFunction(tooLong.c_str(), commandFn, kCommand);
    std::string fits = "C:" + longest;
    app.addFunction(fits.c_str(), commandFn, kCommand);
    app.registerCommands();
    std::vector<sim::host::Command> commands = sim::host::commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].globalName, longest);
}

TEST_F(RegistrationTest, OverlongGroupNameIsCutSoThatAddAndRemoveNameTheSameGroup) {
    std::string name(300, 'G');
    app.setGroupName(name.c_str());
    // The name is cut when it is set, from 300 characters to 259, so adding and removing both use
    // the stored form. If only one of them cut it, the removal would miss the group.
    EXPECT_EQ(std::string(app.groupName()), name.substr(0, 259));
    app.addFunction("C:X", commandFn, kCommand);
    app.registerCommands();
    ASSERT_EQ(sim::host::commands().size(), 1u);
    EXPECT_EQ(sim::host::commands()[0].group, name.substr(0, 259));
    app.removeCommands();
    EXPECT_TRUE(sim::host::commands().empty());

    // Exactly 259 characters is the longest name kept whole.
    std::string exact(259, 'E');
    app.setGroupName(exact.c_str());
    EXPECT_EQ(std::string(app.groupName()), exact);
}

}  // namespace
