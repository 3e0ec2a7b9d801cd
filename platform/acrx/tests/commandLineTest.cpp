// The host's command line tells the editor's reactors about each command and LISP line in
// the host's order, however the command or the evaluation ends.
#include <accmd.h>
#include <aced.h>
#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>

#include "simtestFixture.h"

namespace {

using sim::host::CommandEnd;
using sim::host::LispEnd;

// Writes down every notification it hears, in the order heard.
class ListeningReactor : public AcEditorReactor {
  public:
    // The test commands and evaluations write here too, through gHeard, so their work shows in its
    // place among the notifications.
    std::vector<std::string> heard;
    void unknownCommand(const char* name) override {
        heard.push_back("unknown " + std::string(name));
    }
    void commandWillStart(const char* name) override {
        heard.push_back("start " + std::string(name));
    }
    void commandEnded(const char* name) override { heard.push_back("ended " + std::string(name)); }
    void commandCancelled(const char* name) override {
        heard.push_back("cancelled " + std::string(name));
    }
    void commandFailed(const char* name) override {
        heard.push_back("failed " + std::string(name));
    }
    void lispWillStart(const char* firstLine) override {
        heard.push_back("lisp " + std::string(firstLine));
    }
    void lispEnded() override { heard.push_back("lisp ended"); }
    void lispCancelled() override { heard.push_back("lisp cancelled"); }
};

// Set only between SetUp and TearDown. The commands are plain functions without a fixture to
// reach, so they find the list through this pointer.
std::vector<std::string>* gHeard = nullptr;

// An application's command; what it hears in the middle shows where it ran.
int applicationCommand() {
    gHeard->push_back("ran");
    return 0;
}

int throwingCommand() {
    // Written before the throw, so the list shows that the command had started when it failed.
    gHeard->push_back("ran");
    throw std::runtime_error("broken");
}

struct LineCase {
    const char* name;
    // Runs one line at the host; gives what the line loop said of it.
    std::function<std::string()> line;
    // Whether the exception is expected to leave the host's line loop and reach the test.
    bool throws;
    // Empty for a line that throws, because the test's assignment from line() never takes place.
    std::string result;
    std::vector<std::string> heard;
    // GoogleTest finds this by its name and prints the case's name with a failure, in place of the
    // raw bytes of the struct.
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

std::string named(CommandEnd end) {
    // The enum's value is the index, so the order here must be that of CommandEnd: a value of 2
    // gives "kFailed".
    const char* const names[] = {"kEnded", "kCancelled", "kFailed", "kUnknown"};
    return names[static_cast<int>(end)];
}

std::string named(LispEnd end) {
    return end == LispEnd::kEnded ? "kEnded" : "kCancelled";
}

class CommandLineTest : public PlatformStandInTest, public ::testing::WithParamInterface<LineCase> {
  protected:
    void SetUp() override {
        PlatformStandInTest::SetUp();
        gHeard = &mReactor.heard;
        editor()->addReactor(&mReactor);
        AcEdCommandStack* stack =
            static_cast<AcEdCommandStack*>(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
        stack->addCommand("TEST", "Draw", "Draw", 0, applicationCommand);
        stack->addCommand("TEST", "Break", "Break", 0, throwingCommand);
    }
    void TearDown() override {
        editor()->removeReactor(&mReactor);
        gHeard = nullptr;
        PlatformStandInTest::TearDown();
    }
    static AcEditor* editor() { return static_cast<AcEditor*>(acrxSysRegistry()->at("AcEditor")); }
    ListeningReactor mReactor;
};

TEST_P(CommandLineTest, TellsTheReactorsInTheHostsOrder) {
    std::vector<std::string> trace;
    sim::host::set_trace_sink([&trace](const std::string& line) { trace.push_back(line); });
    std::string result;
    bool threw = false;
    try {
        result = GetParam().line();
    } catch (const std::runtime_error&) {
        // Only a runtime_error is taken as the expected throw; another kind of exception goes on
        // and fails the test.
        threw = true;
    }
    EXPECT_EQ(threw, GetParam().throws) << "the exception goes on to the caller";
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(mReactor.heard, GetParam().heard);
    std::size_t notifications = mReactor.heard.size();
    for (const std::string& heard : mReactor.heard) {
        // What the commands and evaluations wrote themselves is no notification and has no trace
        // line. For "start Draw", "ran", "ended Draw" the count is 3 - 1 = 2.
        notifications -= heard == "ran" || heard == "evaluated" ? 1 : 0;
    }
    EXPECT_EQ(trace.size(), notifications) << "the trace shows each notification";
}

LispEnd evaluated(LispEnd end) {
    // Marks the moment of evaluation between the start and end notifications, then passes on the
    // ending that the case asks for.
    gHeard->push_back("evaluated");
    return end;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(LineCase{"HostCommandEnds",
                               [] { return named(sim::host::run_host_command("REDRAW")); },
                               false,
                               "kEnded",
                               {"start REDRAW", "ended REDRAW"}},
                      LineCase{"HostCommandIsCancelled",
                               [] {
                                   // The value that the work returns picks the closing
                                   // notification, and the caller gets it back as well.
                                   return named(sim::host::run_host_command(
                                       "OPEN", [] { return CommandEnd::kCancelled; }));
                               },
                               false,
                               "kCancelled",
                               {"start OPEN", "cancelled OPEN"}},
                      LineCase{"HostCommandFails",
                               [] {
                                   return named(sim::host::run_host_command(
                                       "OPEN", [] { return CommandEnd::kFailed; }));
                               },
                               false,
                               "kFailed",
                               {"start OPEN", "failed OPEN"}},
                      LineCase{"HostCommandThrows",
                               []() -> std::string {
                                   sim::host::run_host_command("NEW", []() -> CommandEnd {
                                       // An exception counts as a failure: the reactors hear
                                       // "failed NEW" before it goes on to the test.
                                       throw std::runtime_error("out of paper");
                                   });
                                   // Reached only if the exception was swallowed; the result would
                                   // then differ from the empty one expected.
                                   return "returned";
                               },
                               true,
                               "",
                               {"start NEW", "failed NEW"}},
                      LineCase{"ApplicationCommandRunsUnderItsGlobalName",
                               [] { return named(sim::host::run_command("DRAW")); },
                               false,
                               "kEnded",
                               {"start Draw", "ran", "ended Draw"}},
                      LineCase{"ApplicationCommandThrows",
                               []() -> std::string {
                                   // The same path for an application's command: "ran" stands
                                   // between the start and the failure, and the exception still
                                   // comes out.
                                   sim::host::run_command("break");
                                   return "returned";
                               },
                               true,
                               "",
                               {"start Break", "ran", "failed Break"}},
                      LineCase{"NobodyDefinesTheName",
                               [] { return named(sim::host::run_command("NOSUCH")); },
                               false,
                               "kUnknown",
                               {"unknown NOSUCH"}},
                      LineCase{"LispEnds",
                               [] {
                                   // The reactors get the text of the line as it stands; the
                                   // evaluation is the function passed beside it, so no LISP is
                                   // parsed for this case.
                                   return named(sim::host::run_lisp_line(
                                       "(setq a 1)", [] { return evaluated(LispEnd::kEnded); }));
                               },
                               false,
                               "kEnded",
                               {"lisp (setq a 1)", "evaluated", "lisp ended"}},
                      LineCase{"LispIsCancelled",
                               [] {
                                   // The loop is never really run: the evaluation just reports
                                   // that it was cancelled.
                                   return named(sim::host::run_lisp_line(
                                       "(while T)", [] { return evaluated(LispEnd::kCancelled); }));
                               },
                               false,
                               "kCancelled",
                               {"lisp (while T)", "evaluated", "lisp cancelled"}},
                      LineCase{"LispThrows",
                               []() -> std::string {
                                   sim::host::run_lisp_line("(car 1)", []() -> LispEnd {
                                       // Called for its mark alone. The kEnded it returns is
                                       // dropped, and the throw that follows decides the ending.
                                       evaluated(LispEnd::kEnded);
                                       throw std::runtime_error("bad argument type");
                                   });
                                   // As with the commands, this text would show that the exception
                                   // had not come through. A throwing evaluation is heard as "lisp
                                   // cancelled", since the reactor has no notification for failed
                                   // LISP.
                                   return "returned";
                               },
                               true,
                               "",
                               {"lisp (car 1)", "evaluated", "lisp cancelled"}},
                      LineCase{"LispWithoutEvaluationEnds",
                               [] { return named(sim::host::run_lisp_line("(princ)")); },
                               false,
                               "kEnded",
                               {"lisp (princ)", "lisp ended"}}));

}  // namespace
