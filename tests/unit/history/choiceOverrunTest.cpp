// The choice buffer against a picker that writes all of it, as one that runs past the room
// of its text would: the module hands back no more than the buffer holds. The picker is the
// test program's own, in place of the library's.
#include <adslib.h>
#include <gmock/gmock.h>

#include <cstring>
#include <string>

#include "history/recallHistory.h"
#include "historyInvariants.h"
#include "platformFixture.h"

namespace {

int gPickerCalls = 0;

}  // namespace

// Fills the whole buffer, its last byte included, and says a text was chosen.
extern "C" int QamDlgAppTorvel(HWND, CStringList*, char* choice) {
    ++gPickerCalls;
    std::memset(choice, 'A', kChoiceSize);
    return 1;
}

namespace {

class ChoiceOverrunTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        gRecorder = &recorder;
        gPickerCalls = 0;
    }
    void TearDown() override {
        gRecorder = nullptr;
        PlatformTest::TearDown();
    }
    CHistoryRecorder recorder;
};

TEST_F(ChoiceOverrunTest, AFullBufferGivesTheTextItsRoomHoldsAndNothingPastIt) {
    recorder.addEntry("LINE");
    EXPECT_EQ(recallHistory(), RTNORM);
    ASSERT_EQ(gPickerCalls, 1) << "the test's own picker answered";
    const std::string room(kChoiceSize - 1, 'A');
    EXPECT_EQ(simtest::host::lisp_result().kind, sim::host::LispResult::kString);
    EXPECT_TRUE(simtest::host::lisp_result().text == room)
        << simtest::host::lisp_result().text.size() << " bytes handed back";
    EXPECT_THAT(listOf(recorder), ::testing::ElementsAre(room, "LINE"));
}

}  // namespace
