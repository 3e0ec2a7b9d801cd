// The LISP function torvel: banner, picker, recording the choice, LISP result, and MFC's
// resource handle around the picker.
#include "history/recallHistory.h"

#include <adslib.h>
#include <afxwin.h>
#include <gmock/gmock.h>

#include <stdexcept>

#include "frame/moduleObjects.h"
#include "history/resourceOverride.h"
#include "historyInvariants.h"
#include "platformFixture.h"

namespace {

using ::testing::ElementsAre;
using Kind = sim::host::LispResult::Kind;

// A recorder that notes the texts handed to its notification before recording them.
class SpyRecorder : public CHistoryRecorder {
  public:
    std::vector<std::string> notified;
    void commandWillStart(const char* text) override {
        notified.emplace_back(text);
        CHistoryRecorder::commandWillStart(text);
    }
};

char gInstance;
char gCallerResource;

class RecallHistoryTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        gModuleInstance = reinterpret_cast<HINSTANCE>(&gInstance);
        AfxSetResourceHandle(callerResource());
        gRecorder = &recorder;
    }
    void TearDown() override {
        gRecorder = nullptr;
        gModuleInstance = nullptr;
        PlatformTest::TearDown();
    }
    static HINSTANCE callerResource() { return reinterpret_cast<HINSTANCE>(&gCallerResource); }

    void record(std::initializer_list<const char*> oldestFirst) {
        for (const char* text : oldestFirst) {
            recorder.addEntry(text);
        }
    }

    SpyRecorder recorder;
};

TEST_F(RecallHistoryTest, EmptyHistoryStillPrintsTheBannerAndShowsThePicker) {
    EXPECT_EQ(recallHistory(), RTNORM);
    EXPECT_EQ(callsStartingWith({"acutPrintf"}).size(), 2u);
    ASSERT_EQ(sim::picker::calls().size(), 1u);
    EXPECT_TRUE(sim::picker::calls()[0].items.empty());
    EXPECT_EQ(sim::picker::calls()[0].list, &recorder.entries()) << "the history itself";
    EXPECT_EQ(sim::picker::calls()[0].parent, sim::host::main_window());
    EXPECT_EQ(sim::host::lisp_result().kind, Kind::kNil);
}

TEST_F(RecallHistoryTest, BannerComesBeforeThePicker) {
    recallHistory();
    EXPECT_EQ(callsStartingWith({"acutPrintf", "QamDlgAppTorvel"}).back().rfind("Qam", 0), 0u);
}

TEST_F(RecallHistoryTest, ChosenTextIsReturnedAndMovesToTheHead) {
    record({"THIRD", "SECOND", "FIRST"});
    sim::picker::script_choose_index(2);
    EXPECT_EQ(recallHistory(), RTNORM);
    EXPECT_EQ(sim::host::lisp_result().kind, Kind::kString);
    EXPECT_EQ(sim::host::lisp_result().text, "THIRD");
    EXPECT_THAT(listOf(recorder), ElementsAre("THIRD", "FIRST", "SECOND"));
    EXPECT_THAT(recorder.notified, ElementsAre("THIRD")) << "recorded through the notification";
}

TEST_F(RecallHistoryTest, ChoosingTheOldestOfAFullHistoryLosesNothing) {
    for (int i = 0; i < 1000; ++i) {
        recorder.addEntry(("T" + std::to_string(i)).c_str());
    }
    sim::picker::script_choose_index(999);
    recallHistory();
    EXPECT_EQ(sim::host::lisp_result().text, "T0");
    std::vector<std::string> texts = listOf(recorder);
    ASSERT_EQ(texts.size(), 1000u);
    EXPECT_EQ(texts.front(), "T0");
    EXPECT_EQ(texts.back(), "T1");
}

TEST_F(RecallHistoryTest, AChosenExcludedTextIsReturnedButNotRecorded) {
    record({"B", "A"});
    sim::picker::script_answer(1, "(TORVEL)");
    recallHistory();
    EXPECT_EQ(sim::host::lisp_result().kind, Kind::kString);
    EXPECT_EQ(sim::host::lisp_result().text, "(TORVEL)");
    EXPECT_THAT(listOf(recorder), ElementsAre("A", "B"));
}

struct NothingChosenCase {
    const char* name;
    std::function<void()> script;
    friend void PrintTo(const NothingChosenCase& c, std::ostream* os) { *os << c.name; }
};

class NothingChosen : public RecallHistoryTest,
                      public ::testing::WithParamInterface<NothingChosenCase> {};

TEST_P(NothingChosen, GivesNilAndLeavesTheHistory) {
    record({"B", "A"});
    GetParam().script();
    EXPECT_EQ(recallHistory(), RTNORM);
    EXPECT_EQ(sim::host::lisp_result().kind, Kind::kNil);
    EXPECT_THAT(callsStartingWith({"acedRet"}), ElementsAre("acedRetNil()"));
    EXPECT_THAT(listOf(recorder), ElementsAre("A", "B"));
    EXPECT_TRUE(recorder.notified.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NothingChosen,
    ::testing::Values(
        NothingChosenCase{"Cancel", [] { sim::picker::script_cancel(); }},
        NothingChosenCase{"OneWithEmptyText", [] { sim::picker::script_answer(1, ""); }},
        NothingChosenCase{"ZeroWithText", [] { sim::picker::script_answer(0, "B"); }},
        NothingChosenCase{"TwoWithText", [] { sim::picker::script_answer(2, "B"); }},
        NothingChosenCase{"MinusOneWithText", [] { sim::picker::script_answer(-1, "NEW"); }}));

TEST_F(RecallHistoryTest, WithoutARecorderOnlyTheBannerIsPrinted) {
    gRecorder = nullptr;
    EXPECT_EQ(recallHistory(), RTNORM);
    EXPECT_EQ(callsStartingWith({"acutPrintf"}).size(), 2u);
    EXPECT_TRUE(sim::picker::calls().empty());
    EXPECT_EQ(sim::host::lisp_result().kind, Kind::kNone);
    EXPECT_TRUE(callsStartingWith({"acedRet"}).empty());
}

TEST_F(RecallHistoryTest, ThePickerRunsWithTheModulesResourcesAndTheCallersComeBack) {
    record({"A"});
    sim::picker::script_choose_index(0);
    recallHistory();
    ASSERT_EQ(sim::picker::calls().size(), 1u);
    EXPECT_EQ(sim::picker::calls()[0].resourceHandle, gModuleInstance);
    EXPECT_EQ(AfxGetResourceHandle(), callerResource());
}

TEST_F(RecallHistoryTest, AnExceptionFromThePickerStillRestoresTheCallersResources) {
    sim::picker::script_throw("the dialog failed");
    EXPECT_THROW(recallHistory(), std::runtime_error);
    EXPECT_EQ(AfxGetResourceHandle(), callerResource());
    EXPECT_EQ(sim::picker::calls()[0].resourceHandle, gModuleInstance);
}

TEST_F(RecallHistoryTest, TheOverrideRestoresTheSavedHandleWhateverIsCurrentAtTheEnd) {
    {
        CResourceOverride outer;
        EXPECT_EQ(AfxGetResourceHandle(), gModuleInstance);
        static char elsewhere;
        AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(&elsewhere));
    }
    EXPECT_EQ(AfxGetResourceHandle(), callerResource());
}

}  // namespace
