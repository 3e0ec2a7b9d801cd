#include <gmock/gmock.h>

#include <memory>
#include <unordered_map>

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
    EXPECT_EQ(simtest::mfc::block_count(recorder.entries()), 1);
    recorder.addEntry("ELEVENTH");
    EXPECT_EQ(simtest::mfc::block_count(recorder.entries()), 2);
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

// A command repeated at once, the commonest recording, costs the list nothing: the head
// keeps its node and its copy.
TEST_F(HistoryRecorderTest, TheTextAtTheHeadAgainAllocatesNothingAndKeepsItsNode) {
    recorder.addEntry("LINE");
    recorder.addEntry("CIRCLE");
    POSITION head = recorder.entries().GetHeadPosition();
    simtest::crt::reset_allocation_stats();
    recorder.addEntry("CIRCLE");
    EXPECT_EQ(simtest::crt::allocation_count(), 0);
    EXPECT_EQ(recorder.entries().GetHeadPosition(), head);
    EXPECT_THAT(listOf(recorder), ElementsAre("CIRCLE", "LINE"));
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

// How the recorder finds a text's earlier place: through its index, or, when the index's
// table could not be allocated, by a walk over the list.
enum class Lookup { kIndexed, kWalking };

void PrintTo(Lookup lookup, std::ostream* os) {
    *os << (lookup == Lookup::kIndexed ? "indexed" : "walking");
}

std::unique_ptr<CHistoryRecorder> makeRecorder(Lookup lookup) {
    if (lookup == Lookup::kIndexed) {
        return std::make_unique<CHistoryRecorder>();
    }
    // The index's table is the one block a new recorder allocates.
    long before = simtest::crt::live_blocks();
    simtest::crt::reset_allocation_stats();
    simtest::crt::fail_allocation(1);
    auto recorder = std::make_unique<CHistoryRecorder>();
    simtest::crt::fail_allocation(0);
    EXPECT_EQ(simtest::crt::live_blocks(), before) << "a recorder without its index";
    return recorder;
}

class EitherLookup : public PlatformTest, public ::testing::WithParamInterface<Lookup> {};

// Two texts of one length that differ in one byte only are two entries, wherever the byte
// lies (in the first word of a long text, a middle one or the last, in either half of a
// short one), whether the earlier text is at the head or deeper in the list.
TEST_P(EitherLookup, TextsOfOneLengthThatDifferInOneByteAreTwoEntries) {
    for (std::size_t length = 1; length <= 40; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            SCOPED_TRACE("length " + std::to_string(length) + ", byte " + std::to_string(at));
            auto recorder = makeRecorder(GetParam());
            std::string first(length, 'x');
            std::string second = first;
            second[at] = 'y';
            recorder->addEntry(first.c_str());
            recorder->addEntry(second.c_str());
            ASSERT_THAT(listOf(*recorder), ElementsAre(second, first)) << "against the head";
            recorder->addEntry("OTHER");
            recorder->addEntry(first.c_str());
            ASSERT_THAT(listOf(*recorder), ElementsAre(first, "OTHER", second)) << "deeper";
        }
    }
}

TEST_P(EitherLookup, AFullHistoryRecordsNewMiddleAndOldestTextsAsTheModelDoes) {
    auto recorder = makeRecorder(GetParam());
    HistoryModel model;
    auto record = [&](const std::string& text) {
        recorder->addEntry(text.c_str());
        model.record(text);
    };
    for (int i = 0; i < 1200; ++i) {
        record("TEXT " + std::to_string(i));
    }
    for (int i = 0; i < 300; ++i) {
        const std::string again = model.texts[i % 2 == 0 ? 500 : model.texts.size() - 1];
        record(again);
        record("NEW " + std::to_string(i));
    }
    EXPECT_TRUE(historyInvariantsHold(*recorder));
    EXPECT_EQ(listOf(*recorder), model.texts);
}

// Code that is handed the list may add a text it holds already; the recorder then moves
// the first of the two from the head, as a walk from the head finds it, and the other stays.
TEST_P(EitherLookup, ATextThatOtherCodeAddedTwiceMovesFromItsFirstPlace) {
    auto recorder = makeRecorder(GetParam());
    recorder->addEntry("A");
    recorder->addEntry("X");
    recorder->entries().AddTail("A");
    recorder->addEntry("A");
    EXPECT_THAT(listOf(*recorder), ElementsAre("A", "X", "A"));
    recorder->addEntry("B");
    recorder->addEntry("A");
    EXPECT_THAT(listOf(*recorder), ElementsAre("A", "B", "X", "A"));
}

INSTANTIATE_TEST_SUITE_P(Lookups, EitherLookup,
                         ::testing::Values(Lookup::kIndexed, Lookup::kWalking),
                         [](const auto& lookup) {
                             return lookup.param == Lookup::kIndexed ? "Indexed" : "Walking";
                         });

// The index keeps texts under a hash of 32 bits; two texts under one hash are still two.
TEST_F(HistoryRecorderTest, TwoTextsUnderOneHashAreTwoEntries) {
    std::unordered_map<std::uint32_t, std::string> seen;
    std::string first;
    std::string second;
    for (int i = 0; first.empty(); ++i) {
        std::string text = "(command \"ZOOM\" " + std::to_string(i) + ")";
        auto [place, added] =
            seen.emplace(recorder.index().hashOf(text.c_str(), text.size()), text);
        if (!added) {
            first = place->second;
            second = text;
        }
    }
    recorder.addEntry(first.c_str());
    recorder.addEntry("OTHER");
    recorder.addEntry(second.c_str());
    EXPECT_THAT(listOf(recorder), ElementsAre(second, "OTHER", first));
    recorder.addEntry(first.c_str());
    EXPECT_THAT(listOf(recorder), ElementsAre(first, second, "OTHER"));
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
    long before = simtest::crt::live_blocks();
    {
        CHistoryRecorder local;
        for (int i = 0; i < 25; ++i) {
            local.addEntry(("text " + std::to_string(i)).c_str());
        }
        EXPECT_GT(simtest::crt::live_blocks(), before);
    }
    EXPECT_EQ(simtest::crt::live_blocks(), before);
}

TEST_F(HistoryRecorderTest, EntriesIsTheHistoryItselfNotACopy) {
    recorder.addEntry("A");
    recorder.entries().AddTail("B");
    EXPECT_THAT(listOf(recorder), ElementsAre("A", "B"));
}

}  // namespace
