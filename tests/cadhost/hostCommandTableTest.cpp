// How the host's commands ask for a drawing's name, on a session that keeps what they asked
// of it: the answers that the session transcripts cannot give (a name of blanks, the input
// ending at the prompt), and the lookup of a command by its name.
#include "hostCommandTable.h"

#include <gtest/gtest.h>

#include <deque>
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
    std::vector<std::string> requests;
    CommandEnd end;
};

class HostCommandTableTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(HostCommandTableTest, ACommandAsksForADrawingAndDoesWhatTheAnswerSays) {
    const CommandCase& test = GetParam();
    const HostCommandEntry* command = findHostCommand(test.name);
    ASSERT_NE(command, nullptr);
    FakeSession session;
    session.answers.assign(test.answers.begin(), test.answers.end());
    EXPECT_EQ(command->run(session), test.end);
    EXPECT_EQ(session.requests, test.requests);
}

constexpr PromptEnd kAnswered = PromptEnd::kAnswered;
const char kOpenPrompt[] = "ask Drawing to open: (line)";
const char kSwitchPrompt[] = "ask Drawing to make current: (line)";

// OPEN and SWITCH ask for a drawing's name, spaces and all.
const CommandCase kCommands[] = {
    {"Open",
     "OPEN",
     {{kAnswered, "  site plan.dwg "}},
     {kOpenPrompt, "open site plan.dwg"},
     CommandEnd::kEnded},
    {"OpenNamingNone",
     "OPEN",
     {{kAnswered, " \t"}},
     {kOpenPrompt, "message No drawing was named."},
     CommandEnd::kFailed},
    {"OpenAtTheEndOfTheInput",
     "OPEN",
     {},
     {kOpenPrompt, "message *Cancel*"},
     CommandEnd::kCancelled},
    {"SwitchNamingNone",
     "SWITCH",
     {{kAnswered, ""}},
     {kSwitchPrompt, "message No drawing was named."},
     CommandEnd::kFailed},
    {"SwitchAtTheEndOfTheInput",
     "SWITCH",
     {},
     {kSwitchPrompt, "message *Cancel*"},
     CommandEnd::kCancelled},
};

using table_cases::operator<<;  // each case printed as its label
INSTANTIATE_TEST_SUITE_P(Commands, HostCommandTableTest, ::testing::ValuesIn(kCommands),
                         labelOf<CommandCase>);

// A name written twice in the table would leave its second row never run.
TEST(HostCommandNamesTest, EachNameIsFoundAsItself) {
    for (const HostCommandEntry& command : hostCommands()) {
        const HostCommandEntry* found = findHostCommand(command.name);
        EXPECT_EQ(found, &command) << command.name;
    }
}

TEST(HostCommandNamesTest, ANameIsTheHostsInCapitalsOnly) {
    for (const char* name : {"line", "Line", "LINE ", "", "LINES", "TO"}) {
        EXPECT_EQ(findHostCommand(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace cadhost
