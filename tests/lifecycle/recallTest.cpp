// (torvel) through the loaded module: the history the host's notifications built, the
// picker's answer, and the LISP result.
#include <afxwin.h>
#include <gmock/gmock.h>

#include "moduleHarness.h"

namespace {

using ::testing::ElementsAre;
using Kind = sim::host::LispResult::Kind;

class RecallTest : public ModuleTest {
  protected:
    // Every test here starts with the module freshly loaded and its history empty.
    void SetUp() override {
        ModuleTest::SetUp();
        load();
    }
};

TEST_F(RecallTest, EmptyHistoryShowsAnEmptyPickerAfterTheBanner) {
    simtest::host::clear_transcript();
    simtest::clear_call_log();
    EXPECT_EQ(callTorvel().kind, Kind::kNil);
    ASSERT_EQ(simtest::picker::calls().size(), 1u);
    EXPECT_TRUE(lastPickerItems().empty());
    std::vector<std::string> calls = callsStartingWith({"acutPrintf", "QamDlgAppTorvel"});
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2], "QamDlgAppTorvel(@1, 0 texts)");
    EXPECT_EQ(simtest::host::transcript().front(), '\n');
    EXPECT_EQ(simtest::host::transcript().back(), '\n');
}

TEST_F(RecallTest, ChoosingTheThirdEntryReturnsItAndMovesItToTheHead) {
    sim::host::run_host_command("LINE");
    sim::host::run_lisp_line("(setq p 1)");
    sim::host::run_host_command("CIRCLE");
    simtest::picker::script_choose_index(2);
    sim::host::LispResult result = callTorvel();
    EXPECT_EQ(result.kind, Kind::kString);
    EXPECT_EQ(result.text, "LINE");
    callTorvel();
    EXPECT_THAT(lastPickerItems(), ElementsAre("LINE", "CIRCLE", "(setq p 1)"));
}

TEST_F(RecallTest, TheHostsOwnCallsOfTorvelAndToAreNeverRecorded) {
    sim::host::run_lisp_line("(torvel)");
    sim::host::run_lisp_line("(C:TO)");
    sim::host::run_host_command("ERASE");
    callTorvel();
    EXPECT_THAT(lastPickerItems(), ElementsAre("ERASE"));
}

TEST_F(RecallTest, ChoosingTheOldestOfAFullHistoryKeepsAThousand) {
    for (int i = 0; i < 1001; ++i) {
        sim::host::run_host_command(("CMD" + std::to_string(i)));
    }
    simtest::picker::script_choose_index(999);
    EXPECT_EQ(callTorvel().text, "CMD1");
    callTorvel();
    std::vector<std::string> items = lastPickerItems();
    ASSERT_EQ(items.size(), 1000u);
    EXPECT_EQ(items.front(), "CMD1");
    EXPECT_EQ(items.back(), "CMD2");
}

// The script is held as a function, because it must run inside the test, after the module is
// loaded and the commands are recorded. PrintTo makes failures show the case's name.
struct AnswerCase {
    const char* name;
    std::function<void()> script;
    Kind kind;
    const char* text;
    std::vector<std::string> history;
    friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
};

class PickerAnswers : public RecallTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PickerAnswers, GiveTheirResultAndHistory) {
    // B is run first, so the history stands as A, B before the picker answers.
    sim::host::run_host_command("B");
    sim::host::run_host_command("A");
    GetParam().script();
    sim::host::LispResult result = callTorvel();
    EXPECT_EQ(result.kind, GetParam().kind);
    EXPECT_EQ(result.text, GetParam().text);
    callTorvel();
    EXPECT_EQ(lastPickerItems(), GetParam().history);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PickerAnswers,
    ::testing::Values(
        AnswerCase{"ChosenTorvel",
                   [] { simtest::picker::script_answer(1, "(TORVEL)"); },
                   Kind::kString,
                   "(TORVEL)",
                   {"A", "B"}},
        AnswerCase{"ChosenNewText",
                   [] { simtest::picker::script_answer(1, "ZOOM"); },
                   Kind::kString,
                   "ZOOM",
                   {"ZOOM", "A", "B"}},
        AnswerCase{
            "EmptyText", [] { simtest::picker::script_answer(1, ""); }, Kind::kNil, "", {"A", "B"}},
        AnswerCase{"ZeroWithText",
                   [] { simtest::picker::script_answer(0, "B"); },
                   Kind::kNil,
                   "",
                   {"A", "B"}},
        AnswerCase{"TwoWithText",
                   [] { simtest::picker::script_answer(2, "B"); },
                   Kind::kNil,
                   "",
                   {"A", "B"}},
        AnswerCase{
            "Cancel", [] { simtest::picker::script_cancel(); }, Kind::kNil, "", {"A", "B"}}));

TEST_F(RecallTest, ThePickerRunsOnTheModulesResourcesAndTheCallersComeBack) {
    static char caller;
    HINSTANCE callerResource = reinterpret_cast<HINSTANCE>(&caller);
    AfxSetResourceHandle(callerResource);
    sim::host::Application* torvel = sim::host::find_application("TORVEL.ARX");

    simtest::picker::script_cancel();
    callTorvel();
    EXPECT_EQ(simtest::picker::calls().back().resourceHandle,
              reinterpret_cast<HINSTANCE>(torvel->module));
    EXPECT_EQ(AfxGetResourceHandle(), callerResource);

    simtest::picker::script_throw("dialog failed");
    EXPECT_THROW(callTorvel(), std::runtime_error);
    EXPECT_EQ(simtest::picker::calls().back().resourceHandle,
              reinterpret_cast<HINSTANCE>(torvel->module));
    EXPECT_EQ(AfxGetResourceHandle(), callerResource);
}

}  // namespace
