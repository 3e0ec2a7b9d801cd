// The LISP function torvel: banner, picker, recording the choice, LISP result, and MFC's
// resource handle around the picker.
#include "history/recallHistory.h"

#include <adslib.h>
#include <afxwin.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <numeric>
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
    // Notes the text before passing it on, so a test can tell a text that came through the
    // notification from one put in with addEntry. The base call must stay, or the text would not
    // reach the history.
    void commandWillStart(const char* text) override {
        notified.emplace_back(text);
        CHistoryRecorder::commandWillStart(text);
    }
};

// Only the addresses of these two variables are used, as made-up handles. Being separate objects
// they give two different non-null values, so the module's handle can't be mistaken for the
// caller's.
char gInstance;
char gCallerResource;

class RecallHistoryTest : public PlatformTest {
  protected:
    // The base set-up runs first, then the globals that recallHistory works with are put in place.
    // The caller's handle is made current here so that later tests can check that it comes back.
    void SetUp() override {
        PlatformTest::SetUp();
        gModuleInstance = reinterpret_cast<HINSTANCE>(&gInstance);
        AfxSetResourceHandle(callerResource());
        gRecorder = &recorder;
    }
    // The fixture's members are destroyed only after TearDown, so clearing gRecorder here means
    // that it does not outlive the recorder it points to.
    void TearDown() override {
        gRecorder = nullptr;
        gModuleInstance = nullptr;
        PlatformTest::TearDown();
    }
    static HINSTANCE callerResource() { return reinterpret_cast<HINSTANCE>(&gCallerResource); }

    // Goes through addEntry and not the notification, so the set-up leaves `notified` empty. The
    // last text given ends up at the head: {"B", "A"} lists as A, B.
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
    ASSERT_EQ(simtest::picker::calls().size(), 1u);
    EXPECT_TRUE(simtest::picker::calls()[0].items.empty());
    EXPECT_EQ(simtest::picker::calls()[0].list, &recorder.entries()) << "the history itself";
    EXPECT_EQ(simtest::picker::calls()[0].parent, simtest::host::main_window());
    EXPECT_EQ(simtest::host::lisp_result().kind, Kind::kNil);
}

TEST_F(RecallHistoryTest, BannerComesBeforeThePicker) {
    recallHistory();
    // The calls are filtered by both prefixes and keep their order, so the last one left must be
    // the picker. rfind with position 0 is a starts-with test and gives 0 only when the text
    // begins with "Qam".
    EXPECT_EQ(callsStartingWith({"acutPrintf", "QamDlgAppTorvel"}).back().rfind("Qam", 0), 0u);
}

TEST_F(RecallHistoryTest, ChosenTextIsReturnedAndMovesToTheHead) {
    record({"THIRD", "SECOND", "FIRST"});
    simtest::picker::script_choose_index(2);
    EXPECT_EQ(recallHistory(), RTNORM);
    EXPECT_EQ(simtest::host::lisp_result().kind, Kind::kString);
    EXPECT_EQ(simtest::host::lisp_result().text, "THIRD");
    EXPECT_THAT(listOf(recorder), ElementsAre("THIRD", "FIRST", "SECOND"));
    EXPECT_THAT(recorder.notified, ElementsAre("THIRD")) << "recorded through the notification";
}

TEST_F(RecallHistoryTest, ChoosingTheOldestOfAFullHistoryLosesNothing) {
    for (int i = 0; i < 1000; ++i) {
        recorder.addEntry(("T" + std::to_string(i)).c_str());
    }
    simtest::picker::script_choose_index(999);
    recallHistory();
    EXPECT_EQ(simtest::host::lisp_result().text, "T0");
    std::vector<std::string> texts = listOf(recorder);
    ASSERT_EQ(texts.size(), 1000u);
    EXPECT_EQ(texts.front(), "T0");
    EXPECT_EQ(texts.back(), "T1");
}

TEST_F(RecallHistoryTest, AChosenExcludedTextIsReturnedButNotRecorded) {
    record({"B", "A"});
    simtest::picker::script_answer(1, "(TORVEL)");
    recallHistory();
    EXPECT_EQ(simtest::host::lisp_result().kind, Kind::kString);
    EXPECT_EQ(simtest::host::lisp_result().text, "(TORVEL)");
    EXPECT_THAT(listOf(recorder), ElementsAre("A", "B"));
}

// One way for the picker to end without a usable choice. `script` is run just before recallHistory
// and sets the picker's answer.
struct NothingChosenCase {
    const char* name;
    std::function<void()> script;
    // GoogleTest finds this friend through the argument's type and prints the case's name in
    // failure messages instead of its raw bytes.
    friend void PrintTo(const NothingChosenCase& c, std::ostream* os) { *os << c.name; }
};

class NothingChosen : public RecallHistoryTest,
                      public ::testing::WithParamInterface<NothingChosenCase> {};

TEST_P(NothingChosen, GivesNilAndLeavesTheHistory) {
    record({"B", "A"});
    GetParam().script();
    EXPECT_EQ(recallHistory(), RTNORM);
    EXPECT_EQ(simtest::host::lisp_result().kind, Kind::kNil);
    EXPECT_THAT(callsStartingWith({"acedRet"}), ElementsAre("acedRetNil()"));
    EXPECT_THAT(listOf(recorder), ElementsAre("A", "B"));
    EXPECT_TRUE(recorder.notified.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NothingChosen,
    ::testing::Values(
        NothingChosenCase{"Cancel", [] { simtest::picker::script_cancel(); }},
        NothingChosenCase{"OneWithEmptyText", [] { simtest::picker::script_answer(1, ""); }},
        NothingChosenCase{"ZeroWithText", [] { simtest::picker::script_answer(0, "B"); }},
        NothingChosenCase{"TwoWithText", [] { simtest::picker::script_answer(2, "B"); }},
        NothingChosenCase{"MinusOneWithText", [] { simtest::picker::script_answer(-1, "NEW"); }}));

// The picker takes texts out of the history it is shown and may answer with one of them;
// the recordings after it must find the history as the picker left it.
struct RemovalCase {
    const char* name;
    std::vector<std::string> history;  // oldest first
    std::vector<std::size_t> removed;  // places from the head, as the picker counts them
    // When set, the picker answers with the text at the first of the removed places, so a text
    // just taken out is recorded anew.
    bool chooseARemovedText;
    friend void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }
};

class PickerRemovesTexts : public RecallHistoryTest,
                           public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(PickerRemovesTexts, LaterRecordingsDuplicateNothingAndLoseNothing) {
    const RemovalCase& c = GetParam();
    HistoryModel model;
    for (const std::string& text : c.history) {
        recorder.addEntry(text.c_str());
        model.record(text);
    }
    std::vector<std::string> removedTexts;
    for (std::size_t place : c.removed) {
        removedTexts.push_back(model.texts[place]);
    }
    std::string chosen = c.chooseARemovedText ? removedTexts.front() : std::string();
    simtest::picker::set_front_end([&](const simtest::picker::Request&) {
        return simtest::picker::Answer{
            chosen.empty() ? std::nullopt : std::optional<std::string>(chosen), c.removed};
    });
    recallHistory();
    for (const std::string& text : removedTexts) {
        model.texts.erase(std::find(model.texts.begin(), model.texts.end(), text));
    }
    if (!chosen.empty()) {
        model.record(chosen);
    }
    ASSERT_EQ(listOf(recorder), model.texts) << "the picker's removals, then its choice";

    // Every removed text comes back, then every text of the history once more, then the
    // removed ones again, and new texts to push the oldest out.
    std::vector<std::string> again = removedTexts;
    again.insert(again.end(), c.history.begin(), c.history.end());
    again.insert(again.end(), removedTexts.begin(), removedTexts.end());
    for (int i = 0; i < 50; ++i) {
        again.push_back("NEW" + std::to_string(i));
    }
    for (std::size_t step = 0; step < again.size(); ++step) {
        recorder.addEntry(again[step].c_str());
        model.record(again[step]);
        // Every step of a short history; every tenth and the last of a long one, which
        // costs a copy of the list to read.
        if (model.texts.size() < 100 || step % 10 == 0 || step + 1 == again.size()) {
            ASSERT_TRUE(historyInvariantsHold(recorder)) << "after " << again[step];
            ASSERT_EQ(listOf(recorder), model.texts) << "after " << again[step];
        }
    }
}

// The texts run oldest first, as RemovalCase wants them. With 1000 of them, place p from the head
// holds the text numbered 999 - p.
std::vector<std::string> numbered(int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        texts.push_back("T" + std::to_string(i));
    }
    return texts;
}

// Gives the places 0, 2, 4 and so on. For 1000 texts that is 500 places, from 0 to 998, which hold
// the odd-numbered texts T999 down to T1.
std::vector<std::size_t> everyOther(std::size_t count) {
    std::vector<std::size_t> places;
    for (std::size_t place = 0; place < count; place += 2) {
        places.push_back(place);
    }
    return places;
}

std::vector<std::size_t> all(std::size_t count) {
    std::vector<std::size_t> places(count);
    std::iota(places.begin(), places.end(), 0);
    return places;
}

// The short histories can be followed by hand, while the two of 1000 texts remove at the limit.
// The last argument turns each case's name into the test's name, so a name may hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Removals, PickerRemovesTexts,
    ::testing::Values(RemovalCase{"TheEmptyTextAndTheHead", {"C", "", "B", "A"}, {2, 0}, false},
                      RemovalCase{"OneTextThenChosen", {"C", "B", "A"}, {1}, true},
                      RemovalCase{"HalfOfAFullHistory", numbered(1000), everyOther(1000), false},
                      RemovalCase{"AllOfAFullHistoryThenOneChosen", numbered(1000), all(1000),
                                  true}),
    [](const auto& removal) { return std::string(removal.param.name); });

TEST_F(RecallHistoryTest, WithoutARecorderOnlyTheBannerIsPrinted) {
    gRecorder = nullptr;
    EXPECT_EQ(recallHistory(), RTNORM);
    EXPECT_EQ(callsStartingWith({"acutPrintf"}).size(), 2u);
    EXPECT_TRUE(simtest::picker::calls().empty());
    EXPECT_EQ(simtest::host::lisp_result().kind, Kind::kNone);
    EXPECT_TRUE(callsStartingWith({"acedRet"}).empty());
}

TEST_F(RecallHistoryTest, ThePickerRunsWithTheModulesResourcesAndTheCallersComeBack) {
    record({"A"});
    simtest::picker::script_choose_index(0);
    recallHistory();
    ASSERT_EQ(simtest::picker::calls().size(), 1u);
    EXPECT_EQ(simtest::picker::calls()[0].resourceHandle, gModuleInstance);
    EXPECT_EQ(AfxGetResourceHandle(), callerResource());
}

TEST_F(RecallHistoryTest, AnExceptionFromThePickerStillRestoresTheCallersResources) {
    simtest::picker::script_throw("the dialog failed");
    EXPECT_THROW(recallHistory(), std::runtime_error);
    EXPECT_EQ(AfxGetResourceHandle(), callerResource());
    EXPECT_EQ(simtest::picker::calls()[0].resourceHandle, gModuleInstance);
}

TEST_F(RecallHistoryTest, TheOverrideRestoresTheSavedHandleWhateverIsCurrentAtTheEnd) {
    {
        // The inner block ends the override's life before the last check. In between, a third
        // handle is made current: the destructor must put back the one saved at construction,
        // whatever it finds in place.
        CResourceOverride outer;
        EXPECT_EQ(AfxGetResourceHandle(), gModuleInstance);
        static char elsewhere;
        AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(&elsewhere));
    }
    EXPECT_EQ(AfxGetResourceHandle(), callerResource());
}

}  // namespace
