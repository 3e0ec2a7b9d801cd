// The recorder's index where it can go wrong: texts whose hashes meet under the key in use,
// and the list lent to the picker or handed out and changed behind the recorder. Every
// step is checked against the plain model.
#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "historyInvariants.h"
#include "platformFixture.h"
#include "tableCases.h"

namespace {

using ::testing::ElementsAre;
using table_cases::operator<<;

// The first `count` texts of the form "(setq p N)" whose hashes under the index's key pass
// `wanted`, given the hash and the texts found so far.
std::vector<std::string> textsWhere(
    const CTextIndex& index, std::size_t count,
    const std::function<bool(std::uint32_t, const std::vector<std::uint32_t>&)>& wanted) {
    std::vector<std::string> texts;
    std::vector<std::uint32_t> hashes;
    for (long i = 0; texts.size() < count; ++i) {
        std::string text = "(setq p " + std::to_string(i) + ")";
        std::uint32_t hash = index.hashOf(text.c_str(), text.size());
        if (wanted(hash, hashes)) {
            texts.push_back(text);
            hashes.push_back(hash);
        }
    }
    return texts;
}

std::vector<std::string> sameSlot(const CTextIndex& index, std::size_t count, std::size_t slot) {
    return textsWhere(index, count, [slot](std::uint32_t hash, const auto&) {
        return CTextIndex::homeSlot(hash) == slot;
    });
}

// Two texts under one whole hash, found by the birthday bound.
std::vector<std::string> sameHash(const CTextIndex& index) {
    std::unordered_map<std::uint32_t, std::string> seen;
    for (long i = 0;; ++i) {
        std::string text = "(command \"ZOOM\" " + std::to_string(i) + ")";
        auto [place, added] = seen.emplace(index.hashOf(text.c_str(), text.size()), text);
        if (!added) {
            return {place->second, text};
        }
    }
}

struct CollisionCase {
    const char* name;
    std::function<std::vector<std::string>(const CTextIndex&)> make;
};

// Colliding texts made against the recorder's own key: one whole hash, one home slot, more
// texts on one home slot than a probe looks at, and clusters that wrap round the table's
// end.
const CollisionCase kCollisions[] = {
    {"OneWholeHash", [](const CTextIndex& index) { return sameHash(index); }},
    {"OneHomeSlot", [](const CTextIndex& index) { return sameSlot(index, 8, 700); }},
    {"PastTheProbeLimit",
     [](const CTextIndex& index) { return sameSlot(index, CTextIndex::kProbeLimit + 8, 5); }},
    {"WrappingTheTable",
     [](const CTextIndex& index) {
         std::vector<std::string> texts = sameSlot(index, 6, 2046);
         for (const std::string& text : sameSlot(index, 6, 0)) {
             texts.push_back(text);
         }
         return texts;
     }},
};

void PrintTo(const CollisionCase& collision, std::ostream* os) {
    *os << collision.name;
}

class CollidingTexts : public PlatformTest, public ::testing::WithParamInterface<CollisionCase> {
  protected:
    void record(const std::string& text) {
        recorder.addEntry(text.c_str());
        model.record(text);
        ASSERT_EQ(listOf(recorder), model.texts) << "after recording " << text;
    }
    // The picker's removal: the text at `place` goes while the list is lent.
    void removeLent(std::size_t place) {
        CStringList& list = recorder.lendEntries();
        list.RemoveAt(list.FindIndex(static_cast<int>(place)));
        model.texts.erase(model.texts.begin() + static_cast<long>(place));
    }

    CHistoryRecorder recorder;
    HistoryModel model;
};

TEST_P(CollidingTexts, StayDistinctAndMoveAsTheModelSays) {
    const std::vector<std::string> texts = GetParam().make(recorder.index());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(record(texts[i]));
        ASSERT_NO_FATAL_FAILURE(record("FILLER " + std::to_string(i)));
    }
    // Each again, from the oldest, so that every one is found deep in its cluster and the
    // slots after it shift back.
    for (auto text = texts.begin(); text != texts.end(); ++text) {
        ASSERT_NO_FATAL_FAILURE(record(*text));
    }
    // Some removed by the picker, from the middle of their cluster and its ends.
    removeLent(model.texts.size() / 2);
    removeLent(0);
    removeLent(model.texts.size() - 1);
    for (const std::string& text : texts) {
        ASSERT_NO_FATAL_FAILURE(record(text));
    }
    // Pushed out at the tail by new texts, and back again.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_NO_FATAL_FAILURE(record("NEW " + std::to_string(i)));
        if (i % 97 == 0) {
            ASSERT_NO_FATAL_FAILURE(record(texts[static_cast<std::size_t>(i) % texts.size()]));
        }
    }
    for (const std::string& text : texts) {
        ASSERT_NO_FATAL_FAILURE(record(text));
    }
    EXPECT_TRUE(historyInvariantsHold(recorder));
}

INSTANTIATE_TEST_SUITE_P(AgainstTheKeyInUse, CollidingTexts, ::testing::ValuesIn(kCollisions),
                         table_cases::labelOf<CollisionCase>);

// A rebuild empties every slot that the list before it filled: texts that filled one run of
// slots, handed out and replaced by as many others on the same home slot, leave no slot
// behind, so that the new texts all fit within the probe limit and the index answers for
// each of them.
TEST_F(PlatformTest, ARebuildLeavesNoSlotOfTheListBeforeIt) {
    CHistoryRecorder recorder;
    const std::vector<std::string> texts = sameSlot(recorder.index(), 40, 300);
    for (std::size_t i = 0; i < 20; ++i) {
        recorder.addEntry(texts[i].c_str());
    }
    CStringList& list = recorder.entries();
    list.RemoveAll();
    for (std::size_t i = 20; i < 40; ++i) {
        list.AddTail(texts[i].c_str());
    }
    recorder.addEntry("OTHER");
    const CHistoryRecorder& view = recorder;
    for (std::size_t i = 20; i < 40; ++i) {
        const std::string& text = texts[i];
        EXPECT_EQ(view.index().find(view.entries(), text.c_str(), text.size()),
                  view.entries().Find(text.c_str()))
            << text;
    }
}

// A probe looks as far from a text's home as placing puts texts: with a run of kProbeLimit
// texts on one home slot, the last of them, placed at the run's far end, is found again,
// whether it was placed as it was recorded or by the rebuild after other code filled the
// list.
class ProbeReach : public PlatformTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ProbeReach, TheLastTextOfAFullRunIsFoundAgain) {
    CHistoryRecorder recorder;
    constexpr std::size_t kHome = 900;
    const std::vector<std::string> run = sameSlot(recorder.index(), CTextIndex::kProbeLimit, kHome);
    const std::string elsewhere =
        textsWhere(recorder.index(), 1, [](std::uint32_t hash, const auto&) {
            std::size_t home = CTextIndex::homeSlot(hash);
            return home < kHome - CTextIndex::kProbeLimit ||
                   home > kHome + 2 * CTextIndex::kProbeLimit;
        })[0];
    HistoryModel model;
    if (GetParam()) {
        // Handed out and filled there, so that the next recording places every text.
        CStringList& list = recorder.entries();
        list.AddTail(elsewhere.c_str());
        for (const std::string& text : run) {
            list.AddTail(text.c_str());
        }
        model.texts = listOf(recorder);
        recorder.addEntry("OTHER");
        model.record("OTHER");
    } else {
        for (const std::string& text : run) {
            recorder.addEntry(text.c_str());
            model.record(text);
        }
        recorder.addEntry(elsewhere.c_str());
        model.record(elsewhere);
    }
    recorder.addEntry(run.back().c_str());
    model.record(run.back());
    EXPECT_EQ(listOf(recorder), model.texts);
    EXPECT_EQ(recorder.index().size(), static_cast<int>(model.texts.size()));
}

INSTANTIATE_TEST_SUITE_P(PlacedBy, ProbeReach, ::testing::Bool(), [](const auto& rebuilt) {
    return std::string(rebuilt.param ? "ARebuild" : "TheRecording");
});

// Texts that share a home slot under one recorder's key are spread under another's, so
// texts made against one history do not collide in the next.
TEST(HistoryIndexKey, TextsCollidingUnderOneKeyAreSpreadUnderAnother) {
    CTextIndex first;
    CTextIndex second;
    std::map<std::size_t, int> slots;
    for (const std::string& text : sameSlot(first, 40, 123)) {
        ++slots[CTextIndex::homeSlot(second.hashOf(text.c_str(), text.size()))];
    }
    EXPECT_GT(slots.size(), 30u);
}

// The same key gives the same hash: what the index was given is what it keeps texts under.
TEST(HistoryIndexKey, AGivenKeyIsTheOneUsed) {
    CTextIndex one(CTextIndex::Key{1, 2});
    CTextIndex same(CTextIndex::Key{1, 2});
    CTextIndex other(CTextIndex::Key{1, 3});
    int differ = 0;
    for (int i = 0; i < 64; ++i) {
        std::string text(static_cast<std::size_t>(i), 'a');
        EXPECT_EQ(one.hashOf(text.c_str(), text.size()), same.hashOf(text.c_str(), text.size()));
        differ += one.hashOf(text.c_str(), text.size()) != other.hashOf(text.c_str(), text.size());
    }
    EXPECT_GT(differ, 60);
}

// Every byte of a text counts in its hash, whatever its length.
TEST(HistoryIndexKey, EveryByteOfATextChangesItsHash) {
    CTextIndex index;
    for (std::size_t length = 1; length <= 70; ++length) {
        std::string text(length, 'x');
        std::uint32_t hash = index.hashOf(text.c_str(), length);
        for (std::size_t at = 0; at < length; ++at) {
            std::string changed = text;
            changed[at] = 'y';
            EXPECT_NE(index.hashOf(changed.c_str(), length), hash)
                << "length " << length << ", byte " << at;
        }
    }
}

// What the picker may do to the lent list, and what other code may do to the list it is
// handed, each followed by recordings that would go wrong on an index that kept what it
// held: the removed texts recorded anew, the others moved.
struct ListChange {
    const char* name;
    bool lent;
    std::function<void(CStringList&, std::vector<std::string>&)> change;
};

void PrintTo(const ListChange& change, std::ostream* os) {
    *os << change.name;
}

POSITION at(CStringList& list, int place) {
    return list.FindIndex(place);
}

void eraseAt(std::vector<std::string>& texts, std::size_t place) {
    texts.erase(texts.begin() + static_cast<long>(place));
}

const ListChange kChanges[] = {
    {"LentAndLeftAsItWas", true, [](CStringList&, std::vector<std::string>&) {}},
    {"LentAndTheHeadRemoved", true,
     [](CStringList& list, std::vector<std::string>& texts) {
         list.RemoveAt(list.GetHeadPosition());
         eraseAt(texts, 0);
     }},
    {"LentAndAMiddleTextRemoved", true,
     [](CStringList& list, std::vector<std::string>& texts) {
         list.RemoveAt(at(list, 3));
         eraseAt(texts, 3);
     }},
    {"LentAndTheTailRemoved", true,
     [](CStringList& list, std::vector<std::string>& texts) {
         list.RemoveAt(list.GetTailPosition());
         texts.pop_back();
     }},
    {"LentAndSeveralRemoved", true,
     [](CStringList& list, std::vector<std::string>& texts) {
         for (int place : {5, 4, 2, 0}) {
             list.RemoveAt(at(list, place));
             eraseAt(texts, static_cast<std::size_t>(place));
         }
     }},
    {"LentAndEmptied", true,
     [](CStringList& list, std::vector<std::string>& texts) {
         while (!list.IsEmpty()) {
             list.RemoveAt(list.GetHeadPosition());
         }
         texts.clear();
     }},
    // Against its contract, but seen by the count.
    {"LentAndATextAdded", true,
     [](CStringList& list, std::vector<std::string>& texts) {
         list.AddTail("OTHER");
         texts.push_back("OTHER");
     }},
    // A middle text replaced by another: count, head and tail as they were.
    {"HandedOutAndAMiddleTextReplaced", false,
     [](CStringList& list, std::vector<std::string>& texts) {
         POSITION third = at(list, 2);
         list.InsertAfter(third, "OTHER");
         list.RemoveAt(third);
         texts[2] = "OTHER";
     }},
    {"HandedOutAndATextChangedInPlace", false,
     [](CStringList& list, std::vector<std::string>& texts) {
         list.SetAt(at(list, 4), "CHANGED");
         texts[4] = "CHANGED";
     }},
    {"HandedOutAndTheHeadAndTailSwapped", false,
     [](CStringList& list, std::vector<std::string>& texts) {
         CString head = list.RemoveHead();
         CString tail = list.RemoveTail();
         list.AddHead(tail);
         list.AddTail(head);
         std::swap(texts.front(), texts.back());
     }},
};

class ChangedList : public PlatformTest, public ::testing::WithParamInterface<ListChange> {};

TEST_P(ChangedList, RecordingsAfterwardsFollowTheListAsItIsNow) {
    CHistoryRecorder recorder;
    for (int i = 0; i < 8; ++i) {
        recorder.addEntry(("T" + std::to_string(i)).c_str());
    }
    std::vector<std::string> texts = listOf(recorder);
    CStringList& list = GetParam().lent ? recorder.lendEntries() : recorder.entries();
    GetParam().change(list, texts);
    ASSERT_EQ(listOf(recorder), texts);
    HistoryModel model;
    model.texts = texts;
    // Every text there was or is, the oldest first, then once more: each either moves or
    // is recorded anew, and none is held twice.
    std::vector<std::string> all = {"T0", "T1", "T2",    "T3",      "T4", "T5",
                                    "T6", "T7", "OTHER", "CHANGED", "T0", "T7"};
    for (const std::string& text : all) {
        recorder.addEntry(text.c_str());
        model.record(text);
        ASSERT_EQ(listOf(recorder), model.texts) << "after recording " << text;
    }
    EXPECT_TRUE(historyInvariantsHold(recorder));
}

INSTANTIATE_TEST_SUITE_P(BehindTheRecorder, ChangedList, ::testing::ValuesIn(kChanges),
                         table_cases::labelOf<ListChange>);

// Code that is handed the list may make it longer than the index can hold: the recorder
// then walks it, and every recording still follows the list as it is.
// The index holds a node for each node of the list and no more: a text moved to the head,
// the oldest text dropped from a full list, a text that other code added twice and a
// rebuild each leave no record behind of a node that the list let go of.
struct HeldNodesCase {
    const char* name;
    std::function<void(CHistoryRecorder&)> steps;
    int held;
};

void PrintTo(const HeldNodesCase& held, std::ostream* os) {
    *os << held.name;
}

class HeldNodes : public PlatformTest, public ::testing::WithParamInterface<HeldNodesCase> {};

TEST_P(HeldNodes, OneForEachNodeThatTheIndexKeeps) {
    CHistoryRecorder recorder;
    GetParam().steps(recorder);
    recorder.addEntry("LAST");
    EXPECT_EQ(recorder.index().size(), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, HeldNodes,
    ::testing::Values(HeldNodesCase{"ATextMovedToTheHead",
                                    [](CHistoryRecorder& r) {
                                        r.addEntry("A");
                                        r.addEntry("B");
                                        r.addEntry("A");
                                    },
                                    3},
                      HeldNodesCase{"TheOldestDroppedFromAFullList",
                                    [](CHistoryRecorder& r) {
                                        for (int i = 0; i < 1000; ++i) {
                                            r.addEntry(("TEXT " + std::to_string(i)).c_str());
                                        }
                                    },
                                    1000},
                      // The picker removes the two oldest texts, then two between the head
                      // and the tail: the next recording takes their records out.
                      HeldNodesCase{"TheOldestRemovedByThePicker",
                                    [](CHistoryRecorder& r) {
                                        for (const char* text : {"A", "B", "C", "D", "E"}) {
                                            r.addEntry(text);
                                        }
                                        CStringList& list = r.lendEntries();
                                        list.RemoveAt(list.GetTailPosition());
                                        list.RemoveAt(list.GetTailPosition());
                                    },
                                    4},
                      HeldNodesCase{"TextsBetweenRemovedByThePicker",
                                    [](CHistoryRecorder& r) {
                                        for (const char* text : {"A", "B", "C", "D", "E"}) {
                                            r.addEntry(text);
                                        }
                                        CStringList& list = r.lendEntries();
                                        list.RemoveAt(list.FindIndex(3));
                                        list.RemoveAt(list.FindIndex(1));
                                    },
                                    4},
                      // The list holds A twice; the rebuild that the handing out asks for keeps the
                      // first A from the head only, as a walk from the head finds it.
                      HeldNodesCase{"ATextOtherCodeAddedTwice",
                                    [](CHistoryRecorder& r) {
                                        r.addEntry("A");
                                        r.addEntry("X");
                                        r.entries().AddTail("A");
                                    },
                                    3}),
    table_cases::labelOf<HeldNodesCase>);

TEST_F(PlatformTest, AListHandedOutAndMadeLongerThanTheIndexHoldsIsStillFollowed) {
    CHistoryRecorder recorder;
    for (int i = 0; i < recorder.maxEntries(); ++i) {
        recorder.addEntry(("T" + std::to_string(i)).c_str());
    }
    CStringList& list = recorder.entries();
    for (int i = 0; i < 100; ++i) {
        list.AddTail(("EXTRA" + std::to_string(i)).c_str());
    }
    HistoryModel model;
    model.texts = listOf(recorder);
    for (const char* text : {"EXTRA50", "T0", "NEW", "T999", "EXTRA99", "EXTRA50", "T500"}) {
        recorder.addEntry(text);
        model.record(text);
        ASSERT_EQ(listOf(recorder), model.texts) << "after recording " << text;
    }
}

// A recording that cannot allocate after the picker removed a text loses nothing: the
// history is the one the picker left, and the next recording finds every text.
TEST_F(PlatformTest, AFailedRecordingAfterThePickersRemovalLeavesTheHistoryAsThePickerLeftIt) {
    CHistoryRecorder recorder;
    for (const char* text : {"A", "B", "C", "D"}) {
        recorder.addEntry(text);
    }
    CStringList& list = recorder.lendEntries();
    list.RemoveAt(list.FindIndex(1));
    simtest::crt::reset_allocation_stats();
    simtest::crt::fail_allocations_from(1);
    recorder.addEntry("NEW");
    simtest::crt::fail_allocations_from(0);
    EXPECT_THAT(listOf(recorder), ElementsAre("D", "B", "A"));
    recorder.addEntry("A");
    recorder.addEntry("C");
    EXPECT_THAT(listOf(recorder), ElementsAre("C", "A", "D", "B"));
    EXPECT_TRUE(historyInvariantsHold(recorder));
}

}  // namespace
