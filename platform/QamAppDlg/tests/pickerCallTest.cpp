// QamDlgAppTorvel as the picker library answers it: the text it leaves in the choice buffer,
// and the record of calls that tests turn on.
#include <afxcoll.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "QamAppDlg.h"
#include "pickersim.h"

namespace {

class PickerCallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        simtest::picker::reset();
        list.AddTail("LINE");
        list.AddTail("ZOOM");
    }
    void TearDown() override { simtest::picker::reset(); }

    // Calls the picker with a choice buffer that has room for exactly the 1024 bytes the
    // library may write, followed by guard bytes that it must leave alone.
    int pick() {
        std::memset(buffer, '#', sizeof buffer);
        return QamDlgAppTorvel(nullptr, &list, buffer);
    }
    std::string choice() const { return std::string(buffer); }
    bool guardUntouched() const {
        for (std::size_t at = kChoiceSize; at < sizeof buffer; ++at) {
            if (buffer[at] != '#') {
                return false;
            }
        }
        return true;
    }

    static constexpr std::size_t kChoiceSize = 1024;
    CStringList list;
    char buffer[kChoiceSize + 16];
};

struct CutCase {
    std::size_t length;
    std::size_t kept;
};

TEST_F(PickerCallTest, AChoiceIsCutToTheBufferAndEndsInIt) {
    const CutCase cases[] = {{0, 0}, {1022, 1022}, {1023, 1023}, {1024, 1023}, {1500, 1023}};
    for (const CutCase& c : cases) {
        const std::string text(c.length, 'x');
        simtest::picker::set_front_end([&text](const simtest::picker::Request&) {
            return simtest::picker::Answer{text, {}};
        });
        EXPECT_EQ(pick(), 1);
        EXPECT_EQ(choice(), std::string(c.kept, 'x')) << "a text of " << c.length;
        EXPECT_TRUE(guardUntouched()) << "a text of " << c.length;
    }
}

// The picker may change the list it is given: the texts a front end says the user removed
// leave the caller's list, counted in the list as it was given, whatever else it answers.
TEST_F(PickerCallTest, TextsTheUserRemovedLeaveTheList) {
    list.AddTail("CIRCLE");
    list.AddTail("ARC");
    simtest::picker::set_front_end([](const simtest::picker::Request&) {
        return simtest::picker::Answer{std::nullopt, {2, 0, 7, 2}};
    });
    EXPECT_EQ(pick(), 0);
    std::vector<std::string> left;
    for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
        left.emplace_back(static_cast<LPCTSTR>(list.GetNext(position)));
    }
    EXPECT_EQ(left, (std::vector<std::string>{"ZOOM", "ARC"}));
}

TEST_F(PickerCallTest, AnAnswerWithoutTextGivesZeroAndLeavesTheBufferAsItWas) {
    simtest::picker::script_cancel();
    EXPECT_EQ(pick(), 0);
    EXPECT_EQ(buffer[0], '#');
}

TEST_F(PickerCallTest, CallsAreRecordedOnlyWhileRecordingIsOn) {
    simtest::picker::script_choose_index(0);
    pick();
    EXPECT_TRUE(simtest::picker::calls().empty()) << "recording is off until turned on";

    simtest::picker::record_calls(true);
    simtest::picker::script_choose_index(1);
    pick();
    ASSERT_EQ(simtest::picker::calls().size(), 1u);
    EXPECT_EQ(simtest::picker::calls()[0].list, &list);
    EXPECT_EQ(simtest::picker::calls()[0].items, (std::vector<std::string>{"LINE", "ZOOM"}));
    EXPECT_EQ(choice(), "ZOOM");

    simtest::picker::record_calls(false);
    pick();
    EXPECT_EQ(simtest::picker::calls().size(), 1u) << "turning it off keeps what was recorded";
}

TEST_F(PickerCallTest, ResetForgetsTheCallsAndTurnsRecordingOff) {
    simtest::picker::record_calls(true);
    pick();
    ASSERT_EQ(simtest::picker::calls().size(), 1u);
    simtest::picker::reset();
    EXPECT_TRUE(simtest::picker::calls().empty());
    pick();
    EXPECT_TRUE(simtest::picker::calls().empty());
}

}  // namespace
