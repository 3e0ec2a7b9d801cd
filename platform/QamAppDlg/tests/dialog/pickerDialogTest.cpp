// The picker's Windows dialog, driven from a second thread with the messages that keys and
// clicks make, while this thread runs the picker call: what it shows, how the filter and
// the keys move through the list, and what choosing and cancelling leave in the choice
// buffer.
#include <afxcoll.h>
#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "QamAppDlg.h"
#include "dialogDriver.h"
#include "dialogResources.h"
#include "pickerList.h"
#include "pickersim.h"
#include "qamPicker.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

// A top-level window of this thread, the host's main window as the picker sees it.
class HostWindow {
  public:
    // Each fixture object has its own HostWindow, so the class is registered again for later tests
    // in the same process. That call then fails, but the earlier registration lasts and
    // CreateWindowExW finds the class by name.
    HostWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"TorvelTestHost";
        RegisterClassW(&windowClass);  // fails harmlessly once registered
        // The rectangle is not at the screen's corner, so the size and place test can tell a
        // dialog centred on this window from one put at the origin.
        mWindow = CreateWindowExW(0, L"TorvelTestHost", L"CAD host", WS_OVERLAPPEDWINDOW, 40, 30,
                                  900, 640, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(mWindow, SW_SHOW);
    }
    // DestroyWindow works only on the thread that created the window. The window is a member of
    // the fixture, which is built and destroyed on the thread that runs the test, not on the
    // driver's.
    ~HostWindow() { DestroyWindow(mWindow); }
    // A copy would hold the same handle, and both destructors would destroy it.
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    HWND window() const { return mWindow; }

  private:
    HWND mWindow = nullptr;
};

// Common ground of the tests: setTexts fills the history, pick runs one dialog over it, and choice
// and bufferUntouched read what the call left in the buffer. Drives record what they see in locals
// of the test, and the expectations follow once pick has returned.
class PickerDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset comes first so that the front end and the recording set after it stand. Each
        // test gets a new front end because one front end keeps its dialog's size and place from
        // pick to pick, which would carry over into the next test.
        simtest::picker::reset();
        simtest::picker::set_front_end(qam::picker::dialog_front_end(kCodePage));
        simtest::picker::record_calls(true);
    }
    void TearDown() override { simtest::picker::reset(); }

    void setTexts(const std::vector<std::string>& texts) {
        // The texts are kept twice on purpose. The dialog's Delete takes texts out of mList, the
        // host's list, while mTexts stays as it was set and remains the base for shownFor.
        mTexts = texts;
        // Emptying the list first lets one test set new texts several times, as the length test
        // does in its loop.
        mList.RemoveAll();
        for (const std::string& text : texts) {
            mList.AddTail(text.c_str());
        }
    }

    // Calls the picker over the texts with a choice buffer of exactly the 1024 bytes the
    // library may write, followed by guard bytes, while `drive` works the dialog.
    int pick(const std::function<void(const DialogDriver&)>& drive) {
        // The whole array is filled, guard bytes included, so that a byte the library writes shows
        // up as something other than '#'.
        std::memset(mBuffer, '#', sizeof mBuffer);
        // Starts at -1, which is neither the 1 of a choice nor the 0 of a cancel, so a result that
        // was not assigned fails either expectation.
        int result = -1;
        whileDriven([&] { result = QamDlgAppTorvel(mHost.window(), &mList, mBuffer); }, drive);
        return result;
    }
    // The length is bounded by the buffer's size, so a missing zero cannot lead the read into the
    // guard bytes or past them. After a cancelled pick the buffer has no zero, and this gives 1024
    // '#' characters.
    std::string choice() const { return std::string(mBuffer, strnlen(mBuffer, kChoiceSize)); }
    // Checks from the given index to the end of the guard bytes, that is up to index 1039. With
    // the default it covers the whole buffer, for calls that must write nothing.
    bool bufferUntouched(std::size_t from = 0) const {
        for (std::size_t at = from; at < sizeof mBuffer; ++at) {
            if (mBuffer[at] != '#') {
                return false;
            }
        }
        return true;
    }
    // The texts as the dialog should show them when the filter is `typed` (UTF-8): the
    // picker's list is the one rule for what a filter shows.
    std::vector<std::wstring> shownFor(const std::string& typed) const {
        // A new list in its starting order, ranked as the dialog is before Ctrl+R. It yields
        // indices into mTexts in the order of the rows, so comparing with it checks the order as
        // well as the selection of texts. Tests that remove texts cannot use it for what is left,
        // as mTexts still has them.
        qam::picker::PickerList list(mTexts, kCodePage);
        list.setFilter(codePageText(typed));
        std::vector<std::wstring> rows;
        for (std::size_t index : list.shown()) {
            rows.push_back(shown(mTexts[index]));
        }
        return rows;
    }

    static constexpr std::size_t kChoiceSize = 1024;
    HostWindow mHost;
    std::vector<std::string> mTexts;
    CStringList mList;
    // The 16 bytes past the choice size catch a write beyond the 1024 bytes that a caller has to
    // provide.
    char mBuffer[kChoiceSize + 16];
};

// A history as a user leaves it: commands, LISP lines, Korean texts in code page 949.
std::vector<std::string> realisticHistory() {
    // Tests rely on these positions: the Korean princ line is 1, LINE is 3, the Korean setq line
    // is 4 and ZOOM is 5. Moving, adding or removing a text means changing those indices and the
    // counts in the expected captions.
    return {
        "CIRCLE",
        codePageText("(princ \"\xEC\x95\x88\xEB\x85\x95\xED\x95\x98\xEC\x84\xB8\xEC\x9A\x94\")"),
        "(setq radius 25)",
        "LINE",
        codePageText("(setq \xEB\xA0\x88\xEC\x9D\xB4\xEC\x96\xB4 \"\xEB\xB2\xBD\")"),
        "ZOOM",
        "(command \"_.CIRCLE\" '(0 0) radius)",
        "OFFSET"};
}

TEST_F(PickerDialogTest, OpensModalOverItsParentWithTheTextsMostRecentFirst) {
    setTexts(realisticHistory());
    // The locals start with values the expectations reject, so a drive that did not run cannot
    // pass for one that saw the right things.
    HWND owner = nullptr;
    bool parentEnabled = true;
    bool focusInFilter = false;
    std::vector<std::wstring> rows;
    int selected = -1;
    std::wstring caption;
    pick([&](const DialogDriver& dialog) {
        // Owner, enabled state and focus have to be read while the dialog is open; after the pick
        // the parent is enabled again and the dialog is gone.
        owner = GetWindow(dialog.window(), GW_OWNER);
        parentEnabled = IsWindowEnabled(mHost.window()) != FALSE;
        focusInFilter = dialog.focus() == dialog.filter();
        rows = dialog.rows();
        selected = dialog.selectedRow();
        caption = dialog.caption();
        dialog.pressToEnd(VK_ESCAPE);
    });
    EXPECT_EQ(owner, mHost.window());
    EXPECT_FALSE(parentEnabled) << "a modal dialog disables its owner while it is open";
    EXPECT_TRUE(IsWindowEnabled(mHost.window())) << "and gives it back afterwards";
    EXPECT_TRUE(focusInFilter);
    EXPECT_THAT(rows, ElementsAreArray(shownFor("")));
    // A fixed row beside the comparison with shownFor: the expected text comes straight from
    // UTF-8, so it does not depend on the way through code page 949 that both sides of the
    // comparison above share.
    EXPECT_EQ(rows.at(1),
              fromUtf8("(princ \"\xEC\x95\x88\xEB\x85\x95\xED\x95\x98\xEC\x84\xB8\xEC\x9A\x94\")"));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(caption, L"History (8 of 8)");
    // An assertion rather than an expectation, because the next lines index the first call.
    ASSERT_EQ(simtest::picker::calls().size(), 1u);
    EXPECT_EQ(simtest::picker::calls()[0].parent, mHost.window());
    EXPECT_EQ(simtest::picker::calls()[0].items, realisticHistory());
}

// The row count is written out so that the test does not rest on shownFor alone: if the dialog and
// the picker's list both went wrong in the same way, the count would still differ.
struct FilterCase {
    const char* name;
    const char* typed;  // UTF-8
    std::size_t rows;   // how many texts it leaves
};

TEST_F(PickerDialogTest, TypingFiltersTheListAsThePickersListDoes) {
    const FilterCase cases[] = {
        {"a command", "offs", 1},
        {"a word of two LISP lines", "setq", 2},
        {"lower case typed for a command", "zo", 1},
        {"a Korean syllable", "\xEC\x95\x88", 1},
        {"nothing matches", "qqq", 0},
    };
    setTexts(realisticHistory());
    for (const FilterCase& c : cases) {
        std::vector<std::wstring> rows;
        std::wstring caption;
        // LB_ERR is -1 and is the right answer for an empty list, so the value for "not read" has
        // to be another one.
        int selected = -2;
        std::vector<std::wstring> afterErasing;
        pick([&](const DialogDriver& dialog) {
            dialog.type(fromUtf8(c.typed));
            rows = dialog.rows();
            caption = dialog.caption();
            selected = dialog.selectedRow();
            // Counts what the filter really holds, in wide characters, and sends one backspace for
            // each. The Korean syllable is three bytes in the case's UTF-8 but one character here,
            // so it takes one backspace.
            for (std::size_t typed = windowText(dialog.filter()).size(); typed > 0; --typed) {
                dialog.type(L"\b");
            }
            afterErasing = dialog.rows();
            dialog.pressToEnd(VK_ESCAPE);
        });
        SCOPED_TRACE(c.name);
        EXPECT_THAT(rows, ElementsAreArray(shownFor(c.typed)));
        EXPECT_EQ(rows.size(), c.rows);
        EXPECT_EQ(caption, L"History (" + std::to_wstring(c.rows) + L" of 8)");
        // A changed filter selects its first row; with no rows the list reports LB_ERR.
        EXPECT_EQ(selected, c.rows > 0 ? 0 : LB_ERR);
        EXPECT_THAT(afterErasing, ElementsAreArray(shownFor("")));
    }
}

// A host that opens the picker on what its user typed (cadhost's Ctrl-R) gives that filter
// in the request: the dialog starts with it as if typed, code page and all, the caret after
// it for the user to type on.
TEST_F(PickerDialogTest, StartsWithTheRequestsFilterAsIfTyped) {
    setTexts(realisticHistory());
    const char* started = "\xEB\xA0\x88";  // UTF-8
    qam::picker::Request request;
    request.parent = mHost.window();
    // The views point into the strings of mTexts, so neither mTexts nor this vector may change
    // until the front end has returned.
    std::vector<std::string_view> texts(mTexts.begin(), mTexts.end());
    request.texts = qam::picker::Texts(texts.data(), texts.size());
    request.filter = codePageText(started);
    std::wstring filter;
    std::vector<std::wstring> rows;
    std::wstring typedOn;
    std::vector<std::wstring> rowsTypedOn;
    qam::picker::Answer answer;
    // Calls the front end directly, since QamDlgAppTorvel takes a parent, a list and a buffer but
    // no filter. The outcome is therefore read from the answer and not from mBuffer.
    whileDriven([&] { answer = qam::picker::dialog_front_end(kCodePage)(request); },
                [&](const DialogDriver& dialog) {
                    filter = windowText(dialog.filter());
                    rows = dialog.rows();
                    // Typing without moving the caret first shows where it stood: had it been
                    // before the starting text, the new characters would come out in front of it.
                    dialog.type(L" setq");
                    typedOn = windowText(dialog.filter());
                    rowsTypedOn = dialog.rows();
                    dialog.pressToEnd(VK_RETURN);
                });
    EXPECT_EQ(filter, fromUtf8(started));
    EXPECT_THAT(rows, ElementsAreArray(shownFor(started)));
    EXPECT_EQ(typedOn, fromUtf8(started) + L" setq");
    std::string both = std::string(started) + " setq";
    EXPECT_THAT(rowsTypedOn, ElementsAreArray(shownFor(both)));
    // With a single row left, Enter can choose nothing but that text, the fifth of the history.
    ASSERT_EQ(rowsTypedOn.size(), 1u);
    EXPECT_EQ(answer.chosen, realisticHistory()[4]);
}

TEST_F(PickerDialogTest, ACharacterTheCodePageLacksMatchesNothingAndSaysSo) {
    setTexts(realisticHistory());
    // Holds a row from the start, so that the expected empty list must come from the dialog and
    // not from a drive that did not run.
    std::vector<std::wstring> rows{L"unread"};
    std::wstring note;
    pick([&](const DialogDriver& dialog) {
        // CIRCLE by itself matches the first text, so it is the added letter that empties the
        // list. Dropping that letter in the conversion, instead of matching nothing, would leave
        // rows here.
        dialog.type(L"CIRCLE\x0E01");  // a Thai letter, which code page 949 has not
        rows = dialog.rows();
        note = dialog.note();
        dialog.pressToEnd(VK_ESCAPE);
    });
    EXPECT_TRUE(rows.empty());
    EXPECT_THAT(note, HasSubstr(L"949"));
}

struct KeysCase {
    const char* name;
    std::vector<UINT> keys;
    // The row they select, counted from the first (>= 0) or from the last visible row (< 0).
    int row;
};

TEST_F(PickerDialogTest, ArrowAndPageKeysMoveTheSelectionWhileTheFilterKeepsTheFocus) {
    // Enough texts for a list that scrolls. Ten page downs reach the last row, 59, as long as a
    // page moves at least 6 rows.
    std::vector<std::string> texts;
    for (int i = 0; i < 60; ++i) {
        texts.push_back("CMD" + std::to_string(i));
    }
    setTexts(texts);
    const KeysCase cases[] = {
        {"down", {VK_DOWN}, 1},
        {"down down up", {VK_DOWN, VK_DOWN, VK_UP}, 1},
        {"up from the first stays there", {VK_UP}, 0},
        {"page down moves a page", {VK_NEXT}, -1},
        {"page down and page up come back", {VK_NEXT, VK_NEXT, VK_PRIOR, VK_PRIOR}, 0},
        {"page down stops at the last", std::vector<UINT>(10, VK_NEXT), 59},
    };
    for (const KeysCase& c : cases) {
        int selected = -2;
        int page = 0;
        bool handled = true;
        bool focusInFilter = false;
        pick([&](const DialogDriver& dialog) {
            for (UINT key : c.keys) {
                // The press stands first so that the key is sent even when an earlier one timed
                // out; the other way round, && would skip it.
                handled = dialog.press(key) && handled;
            }
            selected = dialog.selectedRow();
            // The page is measured in the open dialog because the number of rows that fit depends
            // on the font and the dialog's size.
            page = dialog.visibleRows();
            focusInFilter = dialog.focus() == dialog.filter();
            dialog.pressToEnd(VK_RETURN);
        });
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(handled) << "the dialog did not take the keys in time";
        // With a page of 0 the expected row of the page down case would be 0, and a selection that
        // had not moved would pass.
        ASSERT_GT(page, 1);
        // A row of -1 gives the page size itself: with 12 visible rows, 12 + (-1) + 1 = 12, one
        // full page below row 0, where the selection starts.
        int expected = c.row >= 0 ? c.row : page + c.row + 1;
        EXPECT_EQ(selected, expected);
        EXPECT_TRUE(focusInFilter);
        EXPECT_EQ(choice(), texts[static_cast<std::size_t>(expected)]) << "Enter chooses it";
    }
}

TEST_F(PickerDialogTest, DeleteTakesTheSelectedTextOutOfTheHistory) {
    setTexts(realisticHistory());
    std::vector<std::wstring> afterFirst;
    std::wstring caption;
    int selected = -2;
    std::wstring filterAfter;
    int result = pick([&](const DialogDriver& dialog) {
        // Moves to row 1 before deleting, so that the selection staying at 1 afterwards differs
        // from one that went back to the first row.
        dialog.press(VK_DOWN);
        dialog.press(VK_DELETE);  // the Korean LISP line, the second text
        afterFirst = dialog.rows();
        caption = dialog.caption();
        selected = dialog.selectedRow();
        // Typing leaves the caret at the end of the filter. With no character after it, Delete
        // acts on the selected text and not on the filter.
        dialog.type(L"zo");
        dialog.press(VK_DELETE);  // ZOOM, the only text the filter shows
        filterAfter = windowText(dialog.filter());
        dialog.press(VK_DELETE);  // nothing is shown: nothing more goes
        dialog.pressToEnd(VK_ESCAPE);
    });
    std::vector<std::string> left = realisticHistory();
    // The higher index goes first: taking out index 1 before it would move ZOOM from 5 to 4.
    left.erase(left.begin() + 5);  // ZOOM
    left.erase(left.begin() + 1);
    std::vector<std::wstring> expectedRows;
    for (std::size_t i = 0; i < realisticHistory().size(); ++i) {
        if (i != 1) {
            expectedRows.push_back(shown(realisticHistory()[i]));
        }
    }
    EXPECT_THAT(afterFirst, ElementsAreArray(expectedRows));
    // Both numbers drop, as the text has left the history and is not merely hidden by a filter,
    // which would lower just the first.
    EXPECT_EQ(caption, L"History (7 of 7)");
    EXPECT_EQ(selected, 1) << "the selection stays at its row";
    EXPECT_EQ(filterAfter, L"zo") << "Delete does not edit the filter";
    EXPECT_EQ(result, 0) << "removing chooses nothing";
    std::vector<std::string> list;
    // GetNext returns the text at the position and moves the position on, to null after the last
    // one, which ends the loop.
    for (POSITION at = mList.GetHeadPosition(); at != nullptr;) {
        list.emplace_back(static_cast<const char*>(mList.GetNext(at)));
    }
    EXPECT_THAT(list, ElementsAreArray(left)) << "the texts removed leave the history's list";
}

// A control key reaches the filter as a character whose code is the letter's place in the
// alphabet: Ctrl+N is 14, written \x0e, and Ctrl+W is 23, written \x17.
struct ControlKeysCase {
    const char* name;
    std::wstring typed;  // into the filter, control characters and all
    int row;             // selected afterwards
    std::wstring filter;
};

TEST_F(PickerDialogTest, TheTerminalPickersControlKeysMoveAndEditTheFilter) {
    setTexts(realisticHistory());
    // The rows follow from starting at 0: three Ctrl+N reach row 3, then Ctrl+P and Ctrl+K come
    // back to 1. In the Ctrl+U case the filter setq shows two texts, so Ctrl+N does move to row 1,
    // and the expected 0 shows that changing the filter selects the first row again.
    const ControlKeysCase cases[] = {
        {"Ctrl+N and Ctrl+J move down", L"\x0e\x0a", 2, L""},
        {"Ctrl+P and Ctrl+K move up", L"\x0e\x0e\x0e\x10\x0b", 1, L""},
        {"Ctrl+W erases the word before the caret", L"setq zo\x17", 0, L"setq "},
        {"Ctrl+Backspace as well, spaces and all", L"setq zo \x7f", 0, L"setq "},
        {"Ctrl+U erases the filter before the caret", L"setq\x0e\x15", 0, L""},
        {"Ctrl+Y puts back what Ctrl+W erased", L"zoo\x17\x19", 0, L"zoo"},
    };
    for (const ControlKeysCase& c : cases) {
        int selected = -2;
        std::wstring filter;
        std::vector<std::wstring> rows;
        pick([&](const DialogDriver& dialog) {
            dialog.type(c.typed);
            selected = dialog.selectedRow();
            filter = windowText(dialog.filter());
            rows = dialog.rows();
            dialog.pressToEnd(VK_ESCAPE);
        });
        SCOPED_TRACE(c.name);
        EXPECT_EQ(selected, c.row);
        EXPECT_EQ(filter, c.filter);
        // Narrowing character by character is right just for ASCII, which the expected filters of
        // these cases are; a Korean one would need a real conversion to UTF-8.
        std::string typed(c.filter.begin(), c.filter.end());
        EXPECT_THAT(rows, ElementsAreArray(shownFor(typed))) << "the list follows the filter";
    }
    // Ctrl+G cancels; Ctrl+D on an empty filter too, as in fzf, and removes nothing.
    for (const wchar_t* ending : {L"\x07", L"\x04", L"zx\x01\x04\x15\x04"}) {
        std::size_t before = static_cast<std::size_t>(mList.GetCount());
        // No further key ends the dialog here, so an ending that left it open would fail in
        // whileDriven.
        int result = pick([&](const DialogDriver& dialog) { dialog.type(ending); });
        EXPECT_EQ(result, 0) << ::testing::PrintToString(std::string(ending, ending + 1));
        EXPECT_EQ(static_cast<std::size_t>(mList.GetCount()), before);
    }
}

// The expected rows are spelled out instead of taken from shownFor, since that helper has no way
// to ask for the history's order.
struct RankCase {
    const char* name;
    std::wstring typed;  // into the filter, control characters and all
    std::vector<std::string> rows;
};

// The dialog ranks and reads the filter with the picker's list, and Ctrl+R switches to the
// history's order and back, saying in the note what it will switch to next.
TEST_F(PickerDialogTest, TheBestMatchesFirstWithFzfsOperatorsAndCtrlRForHistoryOrder) {
    const std::string room = "(defun C:ROOM0 () (command \"LINE\") (princ))";
    setTexts({room, "CIRCLE", "ZOOM", "(setq a 1)", "ZOOM E"});
    const RankCase cases[] = {
        {"the obvious match above an older scattered one", L"cir", {"CIRCLE", room}},
        {"Ctrl+R: the history's order", L"cir\x12", {room, "CIRCLE"}},
        {"Ctrl+R twice: the best first again", L"cir\x12\x12", {"CIRCLE", room}},
        {"the whole text", L"^ZOOM$", {"ZOOM"}},
        {"without a word", L"!setq", {room, "CIRCLE", "ZOOM", "ZOOM E"}},
        {"either word", L"circle | e$", {"CIRCLE", "ZOOM E"}},
    };
    for (const RankCase& c : cases) {
        std::vector<std::wstring> rows;
        std::wstring note;
        pick([&](const DialogDriver& dialog) {
            dialog.type(c.typed);
            rows = dialog.rows();
            note = dialog.note();
            dialog.pressToEnd(VK_ESCAPE);
        });
        SCOPED_TRACE(c.name);
        std::vector<std::wstring> expected;
        for (const std::string& row : c.rows) {
            expected.push_back(shown(row));
        }
        EXPECT_THAT(rows, ElementsAreArray(expected));
        // True for a single Ctrl+R and false for two in a row, which cancel out. It relies on the
        // two being adjacent in the typed text.
        bool historyOrder = c.typed.find(L"\x12") != std::wstring::npos &&
                            c.typed.find(L"\x12\x12") == std::wstring::npos;
        // The note names what the next Ctrl+R does, not the present state, so the history's order
        // goes with the offer to rank.
        EXPECT_THAT(note,
                    HasSubstr(historyOrder ? L"Ctrl+R ranks" : L"Ctrl+R keeps history order"));
    }
}

// Delete and Ctrl+D edit the filter while there is a character after the caret, and remove
// the selected text only with none; Ctrl+_ puts removed texts back, the last first, and the
// history loses only what stays removed.
TEST_F(PickerDialogTest, DeleteEditsTheFilterBeforeTheCaretAndCtrlUnderscoreUndoesRemovals) {
    setTexts({"LINE", "ZOOM", "CIRCLE", "ARC"});
    std::wstring afterDelete;
    std::wstring afterCtrlD;
    std::wstring caption;
    std::vector<std::wstring> afterRemoving;
    std::vector<std::wstring> afterUndo;
    std::vector<std::wstring> afterSecondUndo;
    int selectedAfterUndo = -2;
    int result = pick([&](const DialogDriver& dialog) {
        dialog.type(L"abc");
        // With the caret at the start there is a character after it, so both deletions edit the
        // filter: "abc" becomes "bc" and then "c". That matches CIRCLE and ARC, hence 2 of 4, with
        // the total unchanged.
        dialog.press(VK_HOME);
        dialog.press(VK_DELETE);
        afterDelete = windowText(dialog.filter());
        dialog.type(L"\x04");  // Ctrl+D
        afterCtrlD = windowText(dialog.filter());
        caption = dialog.caption();
        // The caret is still before the "c". Ctrl+U erases what is before the caret, and Delete
        // removes texts only with nothing after it, so the caret has to go to the end first.
        dialog.press(VK_END);
        dialog.type(L"\x15");  // Ctrl+U, the whole filter before the caret
        dialog.press(VK_DOWN);
        // Removing ZOOM at row 1 brings CIRCLE up to the same row, so the second Delete takes it
        // without another move.
        dialog.press(VK_DELETE);  // ZOOM
        dialog.press(VK_DELETE);  // CIRCLE
        afterRemoving = dialog.rows();
        dialog.type(L"\x1f");  // Ctrl+_
        afterUndo = dialog.rows();
        selectedAfterUndo = dialog.selectedRow();
        // The first undo gave back CIRCLE, the last text removed. Of these two the first gives
        // back ZOOM, and the second finds nothing left and must change nothing.
        dialog.type(L"\x1f\x1f");  // ZOOM, then nothing more to undo
        afterSecondUndo = dialog.rows();
        // ZOOM was put back at row 1 and is selected, so one step down reaches CIRCLE. Its final
        // removal shows that a text that was undone once can be removed again.
        dialog.press(VK_DOWN);
        dialog.press(VK_DELETE);  // CIRCLE again
        dialog.pressToEnd(VK_ESCAPE);
    });
    EXPECT_EQ(afterDelete, L"bc");
    EXPECT_EQ(afterCtrlD, L"c");
    EXPECT_EQ(caption, L"History (2 of 4)") << "editing the filter removes nothing";
    EXPECT_THAT(afterRemoving, ElementsAre(L"LINE", L"ARC"));
    EXPECT_THAT(afterUndo, ElementsAre(L"LINE", L"CIRCLE", L"ARC"));
    EXPECT_EQ(selectedAfterUndo, 1) << "the text put back is selected";
    EXPECT_THAT(afterSecondUndo, ElementsAre(L"LINE", L"ZOOM", L"CIRCLE", L"ARC"));
    EXPECT_EQ(result, 0);
    std::vector<std::string> list;
    for (POSITION at = mList.GetHeadPosition(); at != nullptr;) {
        list.emplace_back(static_cast<const char*>(mList.GetNext(at)));
    }
    EXPECT_THAT(list, ElementsAre("LINE", "ZOOM", "ARC"));
}

// Letters typed while the list has the focus filter, rather than jump to a text by its
// first letter.
TEST_F(PickerDialogTest, KeysTypedInTheListGoToTheFilter) {
    setTexts(realisticHistory());
    std::wstring filter;
    std::vector<std::wstring> rows;
    HWND focused = nullptr;
    pick([&](const DialogDriver& dialog) {
        // With TRUE as the last parameter, the first is the handle of the control to focus and not
        // a direction to move in.
        PostMessageW(dialog.window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(dialog.list()), TRUE);
        dialog.press(VK_SHIFT);  // a key that does nothing, to wait for the focus to move
        for (wchar_t character : std::wstring(L"zo")) {
            // Posted to the list itself, since the driver's type would put the characters into the
            // filter and miss the case under test.
            PostMessageW(dialog.list(), WM_CHAR, character, 1);
        }
        // Waits until both characters have been handled; without it the filter could be read
        // before they arrive there.
        dialog.press(VK_SHIFT);
        filter = windowText(dialog.filter());
        rows = dialog.rows();
        focused = dialog.focus();
        dialog.pressToEnd(VK_ESCAPE);
    });
    EXPECT_EQ(filter, L"zo");
    EXPECT_THAT(rows, ElementsAreArray(shownFor("zo")));
    // Some control of the dialog's thread must still have the focus; which one is left open.
    EXPECT_NE(focused, nullptr);
}

// The lines a text takes in the window's font when it is as wide as the window.
int linesOf(HWND window, const std::wstring& text) {
    RECT client{};
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    // A device context starts with the system font, so the control's own font has to be selected
    // or the text would be measured in the wrong one.
    auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The width is fixed to the window's. With DT_CALCRECT nothing is drawn, and DT_WORDBREAK
    // makes the rectangle's bottom grow by the lines the text wraps to.
    RECT needed{0, 0, client.right, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    // At least 1, so that the division below holds even when the metrics could not be read.
    int line = std::max<int>(metrics.tmHeight + metrics.tmExternalLeading, 1);
    // Rounds up, so a line begun counts as a line: with lines of 16, a height of 33 gives (33 +
    // 15) / 16 = 3.
    return (needed.bottom + line - 1) / line;
}

// At the dialog's smallest, the note still shows all of what it says, the keys or why a
// text was refused, in the lines it has.
TEST_F(PickerDialogTest, TheNoteIsNeverCutEvenAtTheSmallestSize) {
    // The long text comes first and so is the selected one when the dialog opens; Enter is then
    // refused without any move.
    setTexts({std::string(1050, 'x'), "LINE"});
    std::wstring hint;
    std::wstring refused;
    int hintLines = 0;
    int refusedLines = 0;
    int roomLines = 0;
    pick([&](const DialogDriver& dialog) {
        MINMAXINFO limits{};
        // Sent and not posted, so the dialog has filled in its smallest size by the time the next
        // line uses it.
        SendMessageW(dialog.window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        SetWindowPos(dialog.window(), nullptr, 0, 0, limits.ptMinTrackSize.x,
                     limits.ptMinTrackSize.y, SWP_NOMOVE | SWP_NOZORDER);
        HWND note = dialog.control(IDC_PICKER_NOTE);
        // Read after the resize and before Enter, as the refusal then takes the place of the keys
        // in the same control.
        hint = dialog.note();
        hintLines = linesOf(note, hint);
        dialog.press(VK_RETURN);
        refused = dialog.note();
        refusedLines = linesOf(note, refused);
        RECT room{};
        GetClientRect(note, &room);
        HDC dc = GetDC(note);
        HGDIOBJ previous =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(note, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
        ReleaseDC(note, dc);
        // Rounds down, unlike linesOf, because a line that fits only in part is cut: a height of
        // 40 with lines of 16 has room for 2.
        roomLines = room.bottom / std::max<int>(metrics.tmHeight + metrics.tmExternalLeading, 1);
        dialog.pressToEnd(VK_ESCAPE);
    });
    EXPECT_THAT(hint, HasSubstr(L"Ctrl+_ undoes"));
    EXPECT_THAT(refused, HasSubstr(L"Too long to choose: 1050 bytes, at most 1023."));
    EXPECT_LE(hintLines, roomLines) << "the keys' note is cut";
    EXPECT_LE(refusedLines, roomLines) << "the refusal is cut";
    EXPECT_GE(roomLines, 1);
}

// The action runs on the driver's thread and has to end the dialog itself; pick does not press
// anything after it.
struct ChooseCase {
    const char* name;
    std::function<void(const DialogDriver&)> choose;
    std::string chosen;
};

TEST_F(PickerDialogTest, ChoosingHandsBackTheTextZeroTerminatedWithOne) {
    setTexts(realisticHistory());
    const ChooseCase cases[] = {
        {"Enter", [](const DialogDriver& d) { d.pressToEnd(VK_RETURN); }, "CIRCLE"},
        {"Enter after moving",
         [](const DialogDriver& d) {
             d.press(VK_DOWN);
             d.pressToEnd(VK_RETURN);
         },
         realisticHistory()[1]},
        {"Enter on a filtered list",
         [](const DialogDriver& d) {
             d.type(L"zo");
             d.pressToEnd(VK_RETURN);
         },
         "ZOOM"},
        {"a double click", [](const DialogDriver& d) { d.doubleClickRow(3); }, "LINE"},
        {"the Choose button",
         [](const DialogDriver& d) {
             // Moves off the first row, so that the button is shown to take the selected text and
             // not simply the first.
             d.press(VK_DOWN);
             d.clickButton(IDOK);
         },
         realisticHistory()[1]},
    };
    for (const ChooseCase& c : cases) {
        int result = pick(c.choose);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(choice(), c.chosen);
        // For CIRCLE the zero is at index 6, and from index 7 to the end of the guard bytes the
        // fill must remain: the library writes the text and its zero, and does not pad the rest.
        EXPECT_EQ(mBuffer[c.chosen.size()], '\0');
        EXPECT_TRUE(bufferUntouched(c.chosen.size() + 1));
    }
}

// As with choosing, the action must be one that closes the dialog, since nothing else does so
// after it.
struct CancelCase {
    const char* name;
    std::function<void(const DialogDriver&)> cancel;
};

TEST_F(PickerDialogTest, CancellingGivesZeroAndLeavesTheBufferUnwritten) {
    setTexts(realisticHistory());
    const CancelCase cases[] = {
        {"Esc", [](const DialogDriver& d) { d.pressToEnd(VK_ESCAPE); }},
        {"Esc after filtering and moving",
         [](const DialogDriver& d) {
             d.type(L"setq");
             d.press(VK_DOWN);
             d.pressToEnd(VK_ESCAPE);
         }},
        {"the close box", [](const DialogDriver& d) { d.clickCloseBox(); }},
        {"the Cancel button", [](const DialogDriver& d) { d.clickButton(IDCANCEL); }},
        // as a console's control handler does at Ctrl-C, on a thread of its own
        {"cancel_dialog from another thread",
         [](const DialogDriver& d) {
             d.type(L"setq");
             // Called on the driver's thread while the test's own thread is inside the dialog's
             // modal loop, so the request has to cross threads to end it.
             qam::picker::cancel_dialog();
         }},
    };
    for (const CancelCase& c : cases) {
        int result = pick(c.cancel);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(result, 0);
        // Not even an empty text is written on a cancel, so a caller has to look at the result
        // before it reads the buffer.
        EXPECT_TRUE(bufferUntouched());
    }
}

TEST_F(PickerDialogTest, EnterOnNoTextLeavesTheDialogOpenAndSaysWhy) {
    setTexts(realisticHistory());
    bool open = false;
    std::wstring note;
    int result = pick([&](const DialogDriver& dialog) {
        dialog.type(L"qqq");
        dialog.press(VK_RETURN);
        // The press has returned, so the dialog has already dealt with Enter, and a window that
        // still exists means Enter did not end it.
        open = IsWindow(dialog.window()) != FALSE;
        note = dialog.note();
        dialog.pressToEnd(VK_ESCAPE);
    });
    EXPECT_TRUE(open);
    EXPECT_THAT(note, HasSubstr(L"No text"));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(bufferUntouched());
}

// The lengths lie on both sides of the limit: 1023 bytes and their zero fill the 1024 of the
// buffer exactly, and 1024 bytes would leave no room for the zero.
struct LengthCase {
    std::size_t bytes;
    bool chosen;
};

TEST_F(PickerDialogTest, ATextLongerThanTheBufferIsShownButNeverHandedBack) {
    const LengthCase cases[] = {{1023, true}, {1024, false}, {1500, false}};
    for (const LengthCase& c : cases) {
        // The text around the filling takes 10 bytes, 8 before it and 2 after, so 1023 gets 1013
        // letters.
        std::string text = "(princ \"" + std::string(c.bytes - 10, 'x') + "\")";
        ASSERT_EQ(text.size(), c.bytes);
        setTexts({text, "LINE"});
        std::size_t shownLength = 0;
        bool openAfterEnter = false;
        std::wstring note;
        int result = pick([&](const DialogDriver& dialog) {
            // The text is plain ASCII, so the number of wide characters in the row equals its
            // number of bytes.
            shownLength = dialog.rows().at(0).size();
            if (c.chosen) {
                // Enter ends the dialog, whose end the pick waits for.
                dialog.pressToEnd(VK_RETURN);
                return;
            }
            dialog.press(VK_RETURN);
            openAfterEnter = IsWindow(dialog.window()) != FALSE;
            // If Enter had wrongly ended the dialog, there would be no note to read and no window
            // to press Esc in; the expectation below reports it.
            if (openAfterEnter) {
                note = dialog.note();
                dialog.pressToEnd(VK_ESCAPE);
            }
        });
        SCOPED_TRACE(std::to_string(c.bytes) + " bytes");
        EXPECT_EQ(shownLength, c.bytes) << "the whole text is in the list";
        if (c.chosen) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(choice(), text);
            // For the longest text that fits, the zero lands on the last byte the library may
            // write.
            EXPECT_EQ(mBuffer[1023], '\0');
        } else {
            EXPECT_TRUE(openAfterEnter);
            EXPECT_THAT(note, HasSubstr(L"Too long to choose: " + std::to_wstring(c.bytes) +
                                        L" bytes, at most 1023"));
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(bufferUntouched());
        }
    }
}

TEST_F(PickerDialogTest, AfterARefusedTextAnotherCanStillBeChosen) {
    // The text that cannot be chosen is the first, so it is selected at opening, and one step down
    // reaches LINE.
    setTexts({std::string(2000, 'x'), "LINE"});
    std::wstring refused;
    std::wstring moved;
    int result = pick([&](const DialogDriver& dialog) {
        dialog.press(VK_RETURN);
        refused = dialog.note();
        dialog.press(VK_DOWN);
        // Read before Enter, while the dialog is still open, to see that moving the selection has
        // replaced the refusal.
        moved = dialog.note();
        dialog.pressToEnd(VK_RETURN);
    });
    EXPECT_THAT(refused, HasSubstr(L"Too long"));
    EXPECT_THAT(moved, Not(HasSubstr(L"Too long"))) << "the note lasts until the selection moves";
    EXPECT_EQ(result, 1);
    EXPECT_EQ(choice(), "LINE");
}

// The rectangle is in screen coordinates, so comparing two of them covers the place as well as the
// size.
RECT windowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(PickerDialogTest, SizeAndPlaceAreKeptFromOnePickToTheNext) {
    setTexts(realisticHistory());
    RECT first{};
    RECT firstList{};
    pick([&](const DialogDriver& dialog) {
        first = windowRect(dialog.window());
        firstList = windowRect(dialog.list());
        dialog.pressToEnd(VK_ESCAPE);
    });
    RECT host = windowRect(mHost.window());
    // The halves are whole-number divisions, and an odd difference in size cannot be split evenly,
    // so a difference of one pixel is allowed.
    EXPECT_NEAR((first.left + first.right) / 2, (host.left + host.right) / 2, 1)
        << "a first opening is centred on the parent";
    EXPECT_NEAR((first.top + first.bottom) / 2, (host.top + host.bottom) / 2, 1);

    RECT left{};
    RECT resizedList{};
    pick([&](const DialogDriver& dialog) {
        // Both the place and the size change, so that the next opening cannot match by being
        // centred again or by using the first size.
        SetWindowPos(dialog.window(), nullptr, 120, 90, first.right - first.left + 150,
                     first.bottom - first.top + 100, SWP_NOZORDER);
        // The rectangle is read back instead of computed, so the next opening is compared with
        // what the window really got.
        left = windowRect(dialog.window());
        resizedList = windowRect(dialog.list());
        dialog.pressToEnd(VK_ESCAPE);
    });
    EXPECT_EQ(resizedList.right - resizedList.left, firstList.right - firstList.left + 150)
        << "the list takes what the dialog grew by";
    EXPECT_EQ(resizedList.bottom - resizedList.top, firstList.bottom - firstList.top + 100);

    RECT again{};
    pick([&](const DialogDriver& dialog) {
        again = windowRect(dialog.window());
        dialog.pressToEnd(VK_ESCAPE);
    });
    EXPECT_TRUE(sameRect(again, left));

    // The size and place belong to the front end object, not to the process: a new one centres its
    // dialog at the first size again, even though the earlier one had been moved.
    simtest::picker::set_front_end(qam::picker::dialog_front_end(kCodePage));
    RECT fresh{};
    pick([&](const DialogDriver& dialog) {
        fresh = windowRect(dialog.window());
        dialog.pressToEnd(VK_ESCAPE);
    });
    EXPECT_TRUE(sameRect(fresh, first)) << "another front end starts afresh";
}

}  // namespace
