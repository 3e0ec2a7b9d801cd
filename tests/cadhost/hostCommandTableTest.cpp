// The host's own commands run on a session that keeps what they asked of it: what each needs,
// what it takes, what it does, and how a drawing's name is asked for.
#include "hostCommandTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cadhostTesting.h"

namespace cadhost {
namespace {

using cadhost::testing::labelOf;
using CommandEnd = sim::host::CommandEnd;

// A session that answers prompts from a list and keeps every request, in order, as
// "ask PROMPT", "message TEXT", "take NAME", "open NAME", "switch NAME", "close", "list",
// "save", "configure", "quit", "end" or "help". It opens and switches to any drawing but
// TAKEN; its input has ended after the answers.
class FakeSession : public HostActions {
  public:
    std::deque<std::pair<PromptEnd, std::string>> answers;
    std::vector<std::string> requests;

    PromptEnd readAnswer(const std::string& prompt, std::string& answer, bool spaces) override {
        requests.push_back("ask " + prompt + (spaces ? "(line)" : "(word)"));
        if (answers.empty()) {
            return PromptEnd::kEnded;
        }
        PromptEnd end = answers.front().first;
        answer = answers.front().second;
        answers.pop_front();
        return end;
    }
    void message(const std::string& text) override { requests.push_back("message " + text); }
    void takeDrawingInput(const std::string& command) override {
        requests.push_back("take " + command);
    }
    CommandEnd openDrawing(const std::string& name) override {
        requests.push_back("open " + name);
        return name == "TAKEN" ? CommandEnd::kFailed : CommandEnd::kEnded;
    }
    CommandEnd switchDrawing(const std::string& name) override {
        requests.push_back("switch " + name);
        return name == "TAKEN" ? CommandEnd::kFailed : CommandEnd::kEnded;
    }
    CommandEnd closeDrawing() override {
        requests.push_back("close");
        return CommandEnd::kEnded;
    }
    void listDrawings() override { requests.push_back("list"); }
    void saveDrawing() override { requests.push_back("save"); }
    void configure() override { requests.push_back("configure"); }
    void quitSession() override { requests.push_back("quit"); }
    void endSession() override { requests.push_back("end"); }
    void showHelp() override { requests.push_back("help"); }
};

struct CommandCase {
    const char* label;
    const char* name;
    std::vector<std::pair<PromptEnd, std::string>> answers;
    Needs needs;
    std::vector<std::string> requests;
    CommandEnd end;
};

class HostCommandTableTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(HostCommandTableTest, ACommandNeedsAndDoesWhatItsEntrySays) {
    const CommandCase& test = GetParam();
    const HostCommandEntry* command = findHostCommand(test.name);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->needs, test.needs);
    FakeSession session;
    session.answers.assign(test.answers.begin(), test.answers.end());
    EXPECT_EQ(command->run(session), test.end);
    EXPECT_EQ(session.requests, test.requests);
}

constexpr PromptEnd kAnswered = PromptEnd::kAnswered;
const char kOpenPrompt[] = "ask Drawing to open: (line)";
const char kSwitchPrompt[] = "ask Drawing to make current: (line)";

const CommandCase kCommands[] = {
    // The drawing commands take their input and end.
    {"Circle", "CIRCLE", {}, Needs::kDrawing, {"take CIRCLE"}, CommandEnd::kEnded},
    {"Erase", "ERASE", {}, Needs::kDrawing, {"take ERASE"}, CommandEnd::kEnded},
    {"Line", "LINE", {}, Needs::kDrawing, {"take LINE"}, CommandEnd::kEnded},
    {"Pline", "PLINE", {}, Needs::kDrawing, {"take PLINE"}, CommandEnd::kEnded},
    {"Arc", "ARC", {}, Needs::kDrawing, {"take ARC"}, CommandEnd::kEnded},
    {"Move", "MOVE", {}, Needs::kDrawing, {"take MOVE"}, CommandEnd::kEnded},
    {"Zoom", "ZOOM", {}, Needs::kDrawing, {"take ZOOM"}, CommandEnd::kEnded},
    {"Redraw", "REDRAW", {}, Needs::kDrawing, {}, CommandEnd::kEnded},
    {"Regen", "REGEN", {}, Needs::kDrawing, {"message Regenerating model."}, CommandEnd::kEnded},
    {"Save", "SAVE", {}, Needs::kDrawing, {"save"}, CommandEnd::kEnded},
    {"Qsave", "QSAVE", {}, Needs::kDrawing, {"save"}, CommandEnd::kEnded},
    {"Close", "CLOSE", {}, Needs::kDrawing, {"close"}, CommandEnd::kEnded},
    // Those that run with no drawing open.
    {"Config", "CONFIG", {}, Needs::kNothing, {"configure"}, CommandEnd::kEnded},
    {"Drawings", "DRAWINGS", {}, Needs::kNothing, {"list"}, CommandEnd::kEnded},
    {"Help", "HELP", {}, Needs::kNothing, {"help"}, CommandEnd::kEnded},
    {"Quit", "QUIT", {}, Needs::kNothing, {"quit"}, CommandEnd::kEnded},
    {"Exit", "EXIT", {}, Needs::kNothing, {"quit"}, CommandEnd::kEnded},
    {"End", "END", {}, Needs::kNothing, {"end"}, CommandEnd::kEnded},
    {"New", "NEW", {}, Needs::kNothing, {"open "}, CommandEnd::kEnded},
    // OPEN and SWITCH ask for a drawing's name, spaces and all.
    {"Open",
     "OPEN",
     {{kAnswered, "  site plan.dwg "}},
     Needs::kNothing,
     {kOpenPrompt, "open site plan.dwg"},
     CommandEnd::kEnded},
    {"OpenFails",
     "OPEN",
     {{kAnswered, "TAKEN"}},
     Needs::kNothing,
     {kOpenPrompt, "open TAKEN"},
     CommandEnd::kFailed},
    {"OpenNamingNone",
     "OPEN",
     {{kAnswered, " \t"}},
     Needs::kNothing,
     {kOpenPrompt, "message No drawing was named."},
     CommandEnd::kFailed},
    {"OpenCancelled",
     "OPEN",
     {{PromptEnd::kCancelled, ""}},
     Needs::kNothing,
     {kOpenPrompt},
     CommandEnd::kCancelled},
    {"OpenAtTheEndOfTheInput",
     "OPEN",
     {},
     Needs::kNothing,
     {kOpenPrompt, "message *Cancel*"},
     CommandEnd::kCancelled},
    {"Switch",
     "SWITCH",
     {{kAnswered, "Drawing2"}},
     Needs::kDrawing,
     {kSwitchPrompt, "switch Drawing2"},
     CommandEnd::kEnded},
    {"SwitchFails",
     "SWITCH",
     {{kAnswered, "TAKEN"}},
     Needs::kDrawing,
     {kSwitchPrompt, "switch TAKEN"},
     CommandEnd::kFailed},
    {"SwitchNamingNone",
     "SWITCH",
     {{kAnswered, ""}},
     Needs::kDrawing,
     {kSwitchPrompt, "message No drawing was named."},
     CommandEnd::kFailed},
    {"SwitchAtTheEndOfTheInput",
     "SWITCH",
     {},
     Needs::kDrawing,
     {kSwitchPrompt, "message *Cancel*"},
     CommandEnd::kCancelled},
};

using table_cases::operator<<;  // each case printed as its label
INSTANTIATE_TEST_SUITE_P(Commands, HostCommandTableTest, ::testing::ValuesIn(kCommands),
                         labelOf<CommandCase>);

TEST(HostCommandNamesTest, HelpListsEachNameOnceInOrder) {
    std::vector<std::string> names;
    for (const HostCommandEntry& command : hostCommands()) {
        names.push_back(command.name);
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    for (const std::string& name : names) {
        const HostCommandEntry* found = findHostCommand(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->name, name);
        // A command of the host's is one that the cases above run.
        EXPECT_TRUE(std::any_of(std::begin(kCommands), std::end(kCommands),
                                [&name](const CommandCase& test) { return name == test.name; }))
            << name;
    }
}

TEST(HostCommandNamesTest, ANameIsTheHostsInCapitalsOnly) {
    for (const char* name : {"line", "Line", "LINE ", "", "LINES", "TO"}) {
        EXPECT_EQ(findHostCommand(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace cadhost
