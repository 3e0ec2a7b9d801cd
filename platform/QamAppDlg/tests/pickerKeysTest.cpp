/*
 * Checks how a key press is read, without any line to edit: commandFor must give the expected
 * Command for a KeyPress, and wordBackward and wordForward must find the right place in a text.
 * The commands are compared but not carried out, so a failure here lies in the key table or in the
 * word rule rather than in the editing built on them.
 */
#include "pickerKeys.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace qam::picker {
namespace {

// Several presses may share one command: Alt-Backspace has three rows, one for each form in which
// it can arrive. kNone stands for a key without a command, such as a plain letter.
struct KeyCase {
    const char* name;
    KeyPress key;
    Command command;
};

// Takes a capital letter: 'D' (68) less '@' (64) is 4, the character that Ctrl-D sends.
constexpr wchar_t control(char letter) {
    return static_cast<wchar_t>(letter - '@');
}

// Alt is a flag beside the character, so Alt-B is the small letter b with the flag set.
KeyPress typed(wchar_t character, bool alt = false) {
    return KeyPress{KeyPress::kCharacter, false, character, alt};
}

// Shift is not among the parameters; the KeyPress is built without it and keeps its default there.
KeyPress named(KeyPress::Named key, bool control = false, bool alt = false) {
    return KeyPress{key, control, 0, alt};
}

// The keys whose meaning a user of fzf and Readline brings along, and those a slip in the
// table would lose.
const KeyCase kKeyCases[] = {
    {"Enter", typed(L'\r'), Command::kChoose},
    {"Esc", typed(27), Command::kCancel},
    {"Ctrl-C", typed(control('C')), Command::kInterrupt},
    {"Ctrl-D, fzf's delete-char or close", typed(control('D')), Command::kDeleteOrClose},
    {"Delete, the character or the selected text", named(KeyPress::kDelete),
     Command::kDeleteForward},
    {"Ctrl-W, back to a blank", typed(control('W')), Command::kEraseWordBefore},
    {"Ctrl-Backspace", named(KeyPress::kBackspace, true), Command::kEraseWordBefore},
    {"Backspace", named(KeyPress::kBackspace), Command::kEraseBefore},
    {"Alt-B", typed(L'b', true), Command::kWordBackward},
    {"Alt-F", typed(L'f', true), Command::kWordForward},
    {"Alt-D", typed(L'd', true), Command::kEraseWordForward},
    {"Alt-Backspace as DEL", typed(0x7F, true), Command::kEraseWordBackward},
    {"Alt-Backspace as Ctrl-H", typed(control('H'), true), Command::kEraseWordBackward},
    {"Alt-Backspace as the named key", named(KeyPress::kBackspace, false, true),
     Command::kEraseWordBackward},
    {"Ctrl-Left", named(KeyPress::kLeft, true), Command::kWordBackward},
    {"Ctrl-Right", named(KeyPress::kRight, true), Command::kWordForward},
    {"Alt and a key of no command of its own is the key", typed(L'x', true), Command::kNone},
    {"Alt and Enter is Enter", typed(L'\r', true), Command::kChoose},
    {"Alt and Up is Up", named(KeyPress::kUp, false, true), Command::kMoveUp},
    {"Ctrl-_ undoes a removal", typed(0x1F), Command::kUndoRemoval},
    {"a letter types itself", typed(L'b'), Command::kNone},
};

// Alt changes the meaning of a key where the pair has a command of its own: b alone is kNone, with
// Alt it is kWordBackward. Elsewhere Alt is ignored, so Alt and Up still gives kMoveUp.
TEST(PickerKeys, EachKeyHasTheCommandOfFzfAndReadline) {
    for (const KeyCase& c : kKeyCases) {
        EXPECT_EQ(commandFor(c.key), c.command) << c.name;
    }
}

// The cursor may equal the length of the filter, as 4 does for "line"; in an empty filter 0 is the
// one place there is.
struct WordCase {
    std::wstring filter;
    std::size_t cursor;
    std::size_t backward;
    std::size_t forward;
};

// A word is a run of letters and digits; the keys cross what stands between words first.
const WordCase kWordCases[] = {
    {L"", 0, 0, 0},
    {L"line", 4, 0, 4},
    {L"line", 0, 0, 4},
    {L"line", 2, 0, 4},
    {L"(command \"_LINE\")", 17, 11, 17},
    {L"(command \"_LINE\")", 11, 1, 15},
    {L"(command \"_LINE\")", 0, 0, 8},
    {L"ab  cd", 4, 0, 6},
    {L"ab  cd", 2, 0, 6},
    {L"  ", 1, 0, 2},
};

// In "ab  cd" the c has index 4. Backward from there crosses both blanks and then the word, down
// to 0; forward from 2 crosses the same blanks and stops behind the d, at 6.
TEST(PickerKeys, WordKeysStopAtTheEndsOfWords) {
    for (const WordCase& c : kWordCases) {
        EXPECT_EQ(wordBackward(c.filter, c.cursor), c.backward)
            << ::testing::PrintToString(std::string(c.filter.begin(), c.filter.end())) << " at "
            << c.cursor;
        EXPECT_EQ(wordForward(c.filter, c.cursor), c.forward)
            << ::testing::PrintToString(std::string(c.filter.begin(), c.filter.end())) << " at "
            << c.cursor;
    }
}

}  // namespace
}  // namespace qam::picker
