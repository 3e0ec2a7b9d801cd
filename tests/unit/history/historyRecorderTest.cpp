#include <gmock/gmock.h>

#include "historyInvariants.h"
#include "platformFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class HistoryRecorderTest : public PlatformTest {
  protected:
    CHistoryRecorder recorder;
};

TEST_F(HistoryRecorderTest, NewRecorderIsEmptyWithRoomForAThousand) {
    EXPECT_THAT(listOf(recorder), IsEmpty());
    EXPECT_EQ(recorder.maxEntries(), 1000);
}

TEST_F(HistoryRecorderTest, NodesAreAllocatedTenAtATime) {
    for (int i = 0; i < 10; ++i) {
        recorder.addEntry(("TEXT" + std::to_string(i)).c_str());
    }
    EXPECT_EQ(sim::mfc::block_count(recorder.entries()), 1);
    recorder.addEntry("ELEVENTH");
    EXPECT_EQ(sim::mfc::block_count(recorder.entries()), 2);
}

TEST_F(HistoryRecorderTest, ReportsTheEditorReactorClassAsItsOwn) {
    ASSERT_NE(recorder.isA(), nullptr);
    EXPECT_EQ(recorder.isA(), acrxClassDictionary->at("AcEditorReactor"));
    EXPECT_STREQ(recorder.isA()->name(), "AcEditorReactor");
}

TEST_F(HistoryRecorderTest, RepeatedTextMovesToTheHeadAndTheOthersKeepTheirOrder) {
    for (const char* text : {"A", "B", "C", "A"}) {
        recorder.addEntry(text);
    }
    EXPECT_THAT(listOf(recorder), ElementsAre("A", "C", "B"));
}

TEST_F(HistoryRecorderTest, BothNotificationsRecordIntoOneHistory) {
    AcEditorReactor& asReactor = recorder;
    asReactor.commandWillStart("LINE");
    asReactor.lispWillStart("(setq a 1)");
    asReactor.commandWillStart("(setq a 1)");
    asReactor.commandEnded("LINE");
    asReactor.lispEnded();
    EXPECT_THAT(listOf(recorder), ElementsAre("(setq a 1)", "LINE"));
}

TEST_F(HistoryRecorderTest, LetterCaseMakesDistinctEntries) {
    recorder.addEntry("LINE");
    recorder.addEntry("line");
    EXPECT_THAT(listOf(recorder), ElementsAre("line", "LINE"));
}

TEST_F(HistoryRecorderTest, EmptyTextIsRecordedOnce) {
    recorder.addEntry("");
    recorder.addEntry("X");
    recorder.addEntry("");
    EXPECT_THAT(listOf(recorder), ElementsAre("", "X"));
}

class ExcludedTexts : public HistoryRecorderTest,
                      public ::testing::WithParamInterface<const char*> {};

TEST_P(ExcludedTexts, AreNeverRecordedByEitherNotification) {
    recorder.addEntry("KEPT");
    recorder.commandWillStart(GetParam());
    recorder.lispWillStart(GetParam());
    EXPECT_THAT(listOf(recorder), ElementsAre("KEPT"));
}

INSTANTIATE_TEST_SUITE_P(AnyCase, ExcludedTexts,
                         ::testing::Values("(TORVEL)", "(torvel)", "(ToRvEl)", "(C:TO)", "(c:to)",
                                           "(C:to)", "(c:TO)"));

class NearlyExcludedTexts : public HistoryRecorderTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(NearlyExcludedTexts, AreRecordedSinceOnlyWholeTextsAreExcluded) {
    recorder.lispWillStart(GetParam());
    EXPECT_THAT(listOf(recorder), ElementsAre(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Variants, NearlyExcludedTexts,
                         ::testing::Values("(TORVEL) ", " (TORVEL)", "(TORVEL", "(torvel 1)",
                                           "(C:TO) ", "(C:TOO)", "C:TO", "TORVEL", "(C:T0)"));

class FullHistory : public HistoryRecorderTest {
  protected:
    void SetUp() override {
        HistoryRecorderTest::SetUp();
        for (int i = 0; i < 1000; ++i) {
            recorder.addEntry(("T" + std::to_string(i)).c_str());
        }
    }
};

TEST_F(FullHistory, HoldsAThousandWithTheFirstAtTheTail) {
    std::vector<std::string> texts = listOf(recorder);
    ASSERT_EQ(texts.size(), 1000u);
    EXPECT_EQ(texts.front(), "T999");
    EXPECT_EQ(texts.back(), "T0");
}

TEST_F(FullHistory, ANewTextDropsTheOldest) {
    recorder.addEntry("NEW");
    std::vector<std::string> texts = listOf(recorder);
    ASSERT_EQ(texts.size(), 1000u);
    EXPECT_EQ(texts.front(), "NEW");
    EXPECT_EQ(texts.back(), "T1");
}

TEST_F(FullHistory, RecordingTheTailMovesItToTheHeadAndLosesNothing) {
    recorder.addEntry("T0");
    std::vector<std::string> texts = listOf(recorder);
    ASSERT_EQ(texts.size(), 1000u);
    EXPECT_EQ(texts.front(), "T0");
    EXPECT_EQ(texts.back(), "T1");
    EXPECT_EQ(texts[1], "T999");
}

TEST_F(FullHistory, AnExcludedTextDropsNothing) {
    recorder.addEntry("(torvel)");
    EXPECT_EQ(listOf(recorder).back(), "T0");
}

TEST_F(HistoryRecorderTest, DestroyingTheRecorderFreesEveryText) {
    long before = sim::crt::live_blocks();
    {
        CHistoryRecorder local;
        for (int i = 0; i < 25; ++i) {
            local.addEntry(("text " + std::to_string(i)).c_str());
        }
        EXPECT_GT(sim::crt::live_blocks(), before);
    }
    EXPECT_EQ(sim::crt::live_blocks(), before);
}

TEST_F(HistoryRecorderTest, EntriesIsTheHistoryItselfNotACopy) {
    recorder.addEntry("A");
    recorder.entries().AddTail("B");
    EXPECT_THAT(listOf(recorder), ElementsAre("A", "B"));
}

}  // namespace
