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
    // The recorder has no descriptor of its own and answers with that of its base class.
    EXPECT_EQ(recorder.isA(), acrxClassDictionary->at("AcEditorReactor"));
    EXPECT_STREQ(recorder.isA()->name(), "AcEditorReactor");
}

TEST_F(HistoryRecorderTest, RepeatedTextMovesToTheHeadAndTheOthersKeepTheirOrder) {
    // The first three leave C, B, A; recording A again takes it from the tail and puts it in front
    // of C and B.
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
    // The text that the LISP notification recorded comes again from the command notification and
    // still makes one entry. The ended notifications that follow record nothing.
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

// An empty text is an ordinary entry: the second one moves the first to the head.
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
    // Each length is tried with the difference at each of its bytes, 1 + 2 + ... + 40 = 820 pairs,
    // and each pair gets a new recorder.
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
            // Pushes both texts away from the head, so the next recording has to find its match
            // deeper in the list, past the near-identical one.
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
    // 1200 different texts overfill the history by 200, so "TEXT 0" to "TEXT 199" are gone and the
    // next loop works on a full list.
    for (int i = 0; i < 1200; ++i) {
        record("TEXT " + std::to_string(i));
    }
    for (int i = 0; i < 300; ++i) {
        // Taken as a copy because recording rearranges model.texts, which would change or
        // invalidate a reference into it. Even turns take the text at place 500 and odd turns the
        // oldest, and the new text after each forces another drop.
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
    // Goes past addEntry and its check for repeats, so the list now reads X, A, A.
    recorder->entries().AddTail("A");
    recorder->addEntry("A");
    EXPECT_THAT(listOf(*recorder), ElementsAre("A", "X", "A"));
    // With B in front the list is B, A, X, A. The A at the second place moves and the one at the
    // tail stays.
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
    // An entry made beforehand shows that an excluded text neither joins the history nor disturbs
    // what it holds.
    recorder.addEntry("KEPT");
    recorder.commandWillStart(GetParam());
    recorder.lispWillStart(GetParam());
    EXPECT_THAT(listOf(recorder), ElementsAre("KEPT"));
}

// Letter case is ignored for these texts, although it separates ordinary entries.
INSTANTIATE_TEST_SUITE_P(AnyCase, ExcludedTexts,
                         ::testing::Values("(TORVEL)", "(torvel)", "(ToRvEl)", "(C:TO)", "(c:to)",
                                           "(C:to)", "(c:TO)"));

class NearlyExcludedTexts : public HistoryRecorderTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(NearlyExcludedTexts, AreRecordedSinceOnlyWholeTextsAreExcluded) {
    recorder.lispWillStart(GetParam());
    EXPECT_THAT(listOf(recorder), ElementsAre(GetParam()));
}

// Each differs from an excluded text by a little: a space before or after, a parenthesis missing,
// an argument or a letter more. The last has the digit 0 where the excluded text has the letter O.
INSTANTIATE_TEST_SUITE_P(Variants, NearlyExcludedTexts,
                         ::testing::Values("(TORVEL) ", " (TORVEL)", "(TORVEL", "(torvel 1)",
                                           "(C:TO) ", "(C:TOO)", "C:TO", "TORVEL", "(C:T0)"));

// A full history of T0 (the oldest) to T999, one text recorded into it (none, for the full
// history as it is), and what it then holds at its head, next to it and at its tail: always
// a thousand texts.
struct FullHistoryCase {
    const char* name;
    const char* recorded;
    const char* head;
    const char* second;
    const char* tail;
};

void PrintTo(const FullHistoryCase& full, std::ostream* os) {
    *os << full.name;
}

const FullHistoryCase kFullHistories[] = {
    {"HoldsAThousandWithTheFirstAtTheTail", nullptr, "T999", "T998", "T0"},
    {"ANewTextDropsTheOldest", "NEW", "NEW", "T999", "T1"},
    {"RecordingTheTailMovesItToTheHeadAndLosesNothing", "T0", "T0", "T999", "T1"},
    {"RecordingTheMiddleMovesItToTheHeadAndDropsNothing", "T500", "T500", "T999", "T0"},
    {"AnExcludedTextDropsNothing", "(torvel)", "T999", "T998", "T0"},
};

class FullHistory : public HistoryRecorderTest,
                    public ::testing::WithParamInterface<FullHistoryCase> {};

TEST_P(FullHistory, HoldsAThousandAfterARecording) {
    for (int i = 0; i < 1000; ++i) {
        recorder.addEntry(("T" + std::to_string(i)).c_str());
    }
    if (GetParam().recorded != nullptr) {
        recorder.addEntry(GetParam().recorded);
    }
    std::vector<std::string> texts = listOf(recorder);
    ASSERT_EQ(texts.size(), 1000u);
    EXPECT_EQ(texts[0], GetParam().head);
    EXPECT_EQ(texts[1], GetParam().second);
    EXPECT_EQ(texts.back(), GetParam().tail);
    EXPECT_TRUE(historyInvariantsHold(recorder));
}

INSTANTIATE_TEST_SUITE_P(Recordings, FullHistory, ::testing::ValuesIn(kFullHistories),
                         [](const auto& full) { return std::string(full.param.name); });

// What a recording allocates, with a spare node in the list's block: a new text its one
// copy; a text held already, moved from the middle or the tail, nothing, its new head
// sharing the earlier node's text.
struct AllocationCase {
    const char* name;
    const char* recorded;
    long allocations;
    bool sharesEarlierText;
};

void PrintTo(const AllocationCase& allocation, std::ostream* os) {
    *os << allocation.name;
}

const AllocationCase kAllocations[] = {
    {"ANewTextItsOneCopy", "NEW", 1, false},
    {"AMoveFromTheMiddleNothing", "B", 0, true},
    {"AMoveFromTheTailNothing", "A", 0, true},
};

class RecordingAllocates : public HistoryRecorderTest,
                           public ::testing::WithParamInterface<AllocationCase> {};

TEST_P(RecordingAllocates, NoMoreThanItsText) {
    for (const char* text : {"A", "B", "C"}) {
        recorder.addEntry(text);
    }
    const CStringList& list = recorder.entries();
    POSITION earlier = list.Find(GetParam().recorded);
    LPCTSTR earlierText = earlier != nullptr ? static_cast<LPCTSTR>(list.GetAt(earlier)) : nullptr;
    simtest::crt::reset_allocation_stats();
    recorder.addEntry(GetParam().recorded);
    EXPECT_EQ(simtest::crt::allocation_count(), GetParam().allocations);
    EXPECT_STREQ(list.GetHead(), GetParam().recorded);
    if (GetParam().sharesEarlierText) {
        EXPECT_EQ(static_cast<LPCTSTR>(list.GetHead()), earlierText);
    }
    EXPECT_EQ(recorder.index().size(), list.GetCount());
    EXPECT_TRUE(historyInvariantsHold(recorder));
}

INSTANTIATE_TEST_SUITE_P(WithASpareNode, RecordingAllocates, ::testing::ValuesIn(kAllocations),
                         [](const auto& allocation) { return std::string(allocation.param.name); });

// A move to the head whose node cannot be allocated (the list's block is full) leaves the
// history whole, and the recordings after it follow the history as it is.
TEST_F(HistoryRecorderTest, AMoveWhoseNodeCannotBeAllocatedLeavesTheHistoryWhole) {
    HistoryModel model;
    for (int i = 0; i < 10; ++i) {
        std::string text = "T" + std::to_string(i);
        recorder.addEntry(text.c_str());
        model.record(text);
    }
    simtest::crt::reset_allocation_stats();
    simtest::crt::fail_allocations_from(1);
    recorder.addEntry("T0");
    simtest::crt::fail_allocations_from(0);
    EXPECT_EQ(listOf(recorder), model.texts);
    for (const char* text : {"T0", "T5", "NEW", "T9", "T5"}) {
        recorder.addEntry(text);
        model.record(text);
        ASSERT_EQ(listOf(recorder), model.texts) << "after recording " << text;
    }
    EXPECT_EQ(recorder.index().size(), 11);
    EXPECT_TRUE(historyInvariantsHold(recorder));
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
    // The addition is made through the returned reference and shows up in the recorder, so callers
    // who change this list change the history.
    recorder.entries().AddTail("B");
    EXPECT_THAT(listOf(recorder), ElementsAre("A", "B"));
}

}  // namespace
