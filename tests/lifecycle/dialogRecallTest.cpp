// The module's (torvel) through the picker's Windows dialog: the history that the host's
// notifications built, shown and chosen from with the keyboard, the choice handed back to
// LISP. Windows only; under Wine it needs a display, which scripts/run-tests.sh gives it.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogDriver.h"
#include "moduleHarness.h"
#include "pickersim.h"

namespace {

using ::testing::ElementsAreArray;

// Drives torvel through the real dialog instead of scripted answers. The fixture loads the module
// and puts the dialog in as the picker's front end; the test then records four texts and calls
// torvel twice, each time with a function that reads the rows and presses keys. The first call
// chooses a text, and the second cancels, only to show how that choice reordered the history.
class DialogRecallTest : public ModuleTest {
  protected:
    void SetUp() override {
        ModuleTest::SetUp();
        load();
        simtest::picker::set_front_end(qam::picker::dialog_front_end(kCodePage));
    }

    // The call's result comes out through the captured variable, complete once whileDriven has
    // returned.
    sim::host::LispResult torvelWhileDriven(const std::function<void(const DialogDriver&)>& drive) {
        sim::host::LispResult result;
        whileDriven([&] { result = callTorvel(); }, drive);
        return result;
    }
};

TEST_F(DialogRecallTest, TheChosenTextGoesBackToLispAndToTheHeadOfTheHistory) {
    const std::string korean = codePageText("(princ \"\xEC\x95\x88\xEB\x85\x95\")");
    sim::host::run_host_command("LINE");
    sim::host::run_lisp_line(korean);
    sim::host::run_host_command("CIRCLE");
    sim::host::run_host_command("ZOOM");

    std::vector<std::wstring> firstRows;
    sim::host::LispResult chosen = torvelWhileDriven([&](const DialogDriver& dialog) {
        firstRows = dialog.rows();
        // The typed syllable is the second one inside the princ text and occurs in none of the
        // other three, so Return can only mean that row.
        dialog.type(fromUtf8("\xEB\x85\x95"));
        dialog.pressToEnd(VK_RETURN);
    });
    EXPECT_THAT(firstRows, ElementsAreArray(std::vector<std::wstring>{L"ZOOM", L"CIRCLE",
                                                                      shown(korean), L"LINE"}));
    EXPECT_EQ(chosen.kind, sim::host::LispResult::Kind::kString);
    EXPECT_EQ(chosen.text, korean);

    std::vector<std::wstring> secondRows;
    sim::host::LispResult cancelled = torvelWhileDriven([&](const DialogDriver& dialog) {
        secondRows = dialog.rows();
        dialog.pressToEnd(VK_ESCAPE);
    });
    // The chosen text moves from third place to first and is not listed twice; the other three
    // keep their order.
    EXPECT_THAT(secondRows, ElementsAreArray(std::vector<std::wstring>{shown(korean), L"ZOOM",
                                                                       L"CIRCLE", L"LINE"}));
    EXPECT_EQ(cancelled.kind, sim::host::LispResult::Kind::kNil);
    EXPECT_EQ(simtest::picker::calls().size(), 2u);
}

}  // namespace
