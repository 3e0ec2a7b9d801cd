/*
 * Presses keys on a one-line filter and compares the line and the outcome with what a table
 * expects. A KeyPress goes through commandFor to a command, and carryOut applies that command to
 * the FilterLine and returns an Outcome, which tells the caller what is left to do, such as moving
 * the selected row. The line keeps its state from one key to the next, so a yank can follow an
 * erasure within a row. lineOf and shownOf translate between a FilterLine and a text with marks,
 * so one string comparison covers text, cursor and selection. Typed letters and the search for
 * word ends are tested apart from the key table.
 */
#include "filterLine.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "pickerKeys.h"

namespace qam::picker {
namespace {

// In ASCII a control character lies 64 below its capital letter, and '@' is 64: 'G' (71) gives 7
// and 'Z' (90) gives 26. A small letter would give something else: 'g' (103) gives 39, the quote.
constexpr wchar_t control(char letter) {
    return static_cast<wchar_t>(letter - '@');
}

// A key that arrives as a character. The control flag stays false even for Ctrl-W, because the
// character 23 already says that Ctrl was held; alt has to be told apart by its flag.
KeyPress typed(wchar_t character, bool alt = false) {
    return KeyPress{KeyPress::kCharacter, false, character, alt};
}

// A key that has no character, so the character is 0 and the modifiers are flags. Inside this
// function control is the parameter and hides the function of the same name.
KeyPress named(KeyPress::Named key, bool control = false, bool alt = false, bool shift = false) {
    return KeyPress{key, control, 0, alt, shift};
}

// A filter line written as its text with '|' at the cursor and, when something is
// selected, '^' at the selection's other end: "ab|c", "^ab|c".
FilterLine lineOf(const std::wstring& shown) {
    // The marks are left out of the text, so its size when a mark is met is the index of the
    // character after the mark: "a^bc|" gives the text "abc", the anchor 1 and the cursor 3.
    std::wstring text;
    std::size_t cursor = 0;
    // npos means that no '^' was met; 0 could not say so, since it is a real anchor in "^ab|c".
    std::size_t anchor = std::wstring::npos;
    for (wchar_t character : shown) {
        if (character == L'|') {
            cursor = text.size();
        } else if (character == L'^') {
            anchor = text.size();
        } else {
            text += character;
        }
    }
    FilterLine line;
    // An anchor equal to the cursor means that nothing is selected. The anchor is passed before
    // the cursor, and swapping them would turn the selection round.
    line.set(text, anchor == std::wstring::npos ? cursor : anchor, cursor);
    return line;
}

// The inverse of lineOf. An anchor at the cursor gets no mark, so an expected "a|b" also checks
// that no selection is left over.
std::string shownOf(const FilterLine& line) {
    std::string shown;
    // Runs one step past the last character, because the cursor may stand there, as in "ab|". That
    // last step can add marks but reads no character.
    for (std::size_t i = 0; i <= line.text().size(); ++i) {
        if (i == line.anchor() && line.anchor() != line.cursor()) {
            shown += '^';
        }
        if (i == line.cursor()) {
            shown += '|';
        }
        if (i < line.text().size()) {
            // Narrowing each character lets the expected texts be plain literals. It is enough for
            // the ASCII texts used here; a wider character would lose its upper bits.
            shown += static_cast<char>(line.text()[i]);
        }
    }
    return shown;
}

// The number of rows in a page, handed to carryOut. The rows for Page Up and Page Down have -7 and
// 7 written out, so they must change along with it.
constexpr std::size_t kPage = 7;

// Both texts are in the notation of lineOf. The one before is wide, as a FilterLine holds it, and
// the one after is narrow, as shownOf returns it.
struct KeyCase {
    const char* name;
    const wchar_t* before;
    // Pressed in order on the same line, at least one to a row, since the outcome of the last key
    // is what gets compared.
    std::vector<KeyPress> keys;
    const char* after;
    Outcome outcome;  // of the last key
};

// Every key of the table, as a user of fzf and Readline expects it on the filter and what it
// leaves to the front end; one row a meaning, and the edges where a slip would show.
const KeyCase kKeyCases[] = {
    {"Enter chooses", L"ab|", {typed(L'\r')}, "ab|", {Outcome::kChoose}},
    {"Esc cancels", L"ab|", {typed(27)}, "ab|", {Outcome::kCancel}},
    {"Ctrl-G cancels", L"ab|", {typed(control('G'))}, "ab|", {Outcome::kCancel}},
    {"Ctrl-C interrupts", L"ab|", {typed(control('C'))}, "ab|", {Outcome::kInterrupt}},
    {"Ctrl-Z suspends", L"ab|", {typed(control('Z'))}, "ab|", {Outcome::kSuspend}},
    {"Ctrl-L repaints", L"ab|", {typed(control('L'))}, "ab|", {Outcome::kRepaint}},
    {"Up", L"|", {named(KeyPress::kUp)}, "|", {Outcome::kMoveBy, -1}},
    {"Down", L"|", {named(KeyPress::kDown)}, "|", {Outcome::kMoveBy, 1}},
    {"Ctrl-P", L"|", {typed(control('P'))}, "|", {Outcome::kMoveBy, -1}},
    {"Ctrl-K moves up, as fzf", L"ab|c", {typed(control('K'))}, "ab|c", {Outcome::kMoveBy, -1}},
    {"Ctrl-N", L"|", {typed(control('N'))}, "|", {Outcome::kMoveBy, 1}},
    {"Ctrl-J, the line feed, moves", L"|", {typed(control('J'))}, "|", {Outcome::kMoveBy, 1}},
    {"Alt and Up is Up", L"|", {named(KeyPress::kUp, false, true)}, "|", {Outcome::kMoveBy, -1}},
    {"Page Up", L"|", {named(KeyPress::kPageUp)}, "|", {Outcome::kMoveBy, -7}},
    {"Page Down", L"|", {named(KeyPress::kPageDown)}, "|", {Outcome::kMoveBy, 7}},
    {"Ctrl-Home", L"|", {named(KeyPress::kHome, true)}, "|", {Outcome::kMoveToFirst}},
    {"Ctrl-End", L"|", {named(KeyPress::kEnd, true)}, "|", {Outcome::kMoveToLast}},
    {"Ctrl-_ undoes a removal", L"|", {typed(0x1F)}, "|", {Outcome::kUndoRemoval}},
    {"Ctrl-R switches the order", L"|", {typed(control('R'))}, "|", {Outcome::kSwitchOrder}},
    {"a letter is no command", L"a|", {typed(L'b')}, "a|", {Outcome::kNothing}},
    {"Alt and a key of no command is the key", L"a|", {typed(L'x', true)}, "a|", {}},
    {"Alt and Enter is Enter", L"a|", {typed(L'\r', true)}, "a|", {Outcome::kChoose}},
    // The cursor.
    {"Left", L"ab|", {named(KeyPress::kLeft)}, "a|b", {Outcome::kCursorMoved}},
    {"Ctrl-B", L"ab|", {typed(control('B'))}, "a|b", {Outcome::kCursorMoved}},
    {"Left at the start", L"|ab", {named(KeyPress::kLeft)}, "|ab", {}},
    {"Right", L"|ab", {named(KeyPress::kRight)}, "a|b", {Outcome::kCursorMoved}},
    {"Ctrl-F", L"|ab", {typed(control('F'))}, "a|b", {Outcome::kCursorMoved}},
    {"Right at the end", L"ab|", {named(KeyPress::kRight)}, "ab|", {}},
    {"Home", L"ab|", {named(KeyPress::kHome)}, "|ab", {Outcome::kCursorMoved}},
    {"Ctrl-A", L"ab|", {typed(control('A'))}, "|ab", {Outcome::kCursorMoved}},
    {"End", L"|ab", {named(KeyPress::kEnd)}, "ab|", {Outcome::kCursorMoved}},
    {"Ctrl-E", L"|ab", {typed(control('E'))}, "ab|", {Outcome::kCursorMoved}},
    {"Left on a selection goes to its start",
     L"a^bc|",
     {named(KeyPress::kLeft)},
     "a|bc",
     {Outcome::kCursorMoved}},
    // Words: runs of letters and digits.
    {"Alt-B",
     L"(cmd \"_LINE\")|",
     {typed(L'b', true)},
     "(cmd \"_|LINE\")",
     {Outcome::kCursorMoved}},
    {"Alt-F",
     L"(|cmd \"_LINE\")",
     {typed(L'f', true)},
     "(cmd| \"_LINE\")",
     {Outcome::kCursorMoved}},
    {"Ctrl-Left", L"ab cd|", {named(KeyPress::kLeft, true)}, "ab |cd", {Outcome::kCursorMoved}},
    {"Ctrl-Right", L"|ab cd", {named(KeyPress::kRight, true)}, "ab| cd", {Outcome::kCursorMoved}},
    {"Shift-Left, as fzf",
     L"ab cd|",
     {named(KeyPress::kLeft, false, false, true)},
     "ab |cd",
     {Outcome::kCursorMoved}},
    {"Shift-Right, as fzf",
     L"|ab cd",
     {named(KeyPress::kRight, false, false, true)},
     "ab| cd",
     {Outcome::kCursorMoved}},
    {"Shift and a key of no command is the key",
     L"|",
     {named(KeyPress::kUp, false, false, true)},
     "|",
     {Outcome::kMoveBy, -1}},
    {"Alt-B from a selection's start",
     L"ab c^d|",
     {typed(L'b', true)},
     "ab |cd",
     {Outcome::kCursorMoved}},
    // Erasing.
    {"Backspace", L"ab|c", {named(KeyPress::kBackspace)}, "a|c", {Outcome::kEdited}},
    {"Ctrl-H", L"ab|c", {typed(control('H'))}, "a|c", {Outcome::kEdited}},
    {"Backspace at the start", L"|ab", {named(KeyPress::kBackspace)}, "|ab", {}},
    {"Backspace on a selection erases it",
     L"^ab|c",
     {named(KeyPress::kBackspace)},
     "|c",
     {Outcome::kEdited}},
    {"Ctrl-W back to the blank, over blanks first",
     L"a b-c  |d",
     {typed(control('W'))},
     "a |d",
     {Outcome::kEdited}},
    {"Ctrl-W at the start", L"|ab", {typed(control('W'))}, "|ab", {}},
    {"Ctrl-W on a selection erases it", L"a^b|c", {typed(control('W'))}, "a|c", {Outcome::kEdited}},
    {"Ctrl-Backspace is Ctrl-W",
     L"ab cd|",
     {named(KeyPress::kBackspace, true)},
     "ab |",
     {Outcome::kEdited}},
    {"Alt-Backspace to the start of the word",
     L"a b-cd|",
     {named(KeyPress::kBackspace, false, true)},
     "a b-|",
     {Outcome::kEdited}},
    {"Alt-Backspace as DEL", L"ab cd|", {typed(0x7F, true)}, "ab |", {Outcome::kEdited}},
    {"Alt-Backspace as Ctrl-H", L"ab cd|", {typed(control('H'), true)}, "ab |", {Outcome::kEdited}},
    {"Alt-D to the end of the word", L"a|b-cd", {typed(L'd', true)}, "a|-cd", {Outcome::kEdited}},
    {"Alt-D at the end", L"ab|", {typed(L'd', true)}, "ab|", {}},
    {"Ctrl-U back to the start, as fzf",
     L"abc|xyz",
     {typed(control('U'))},
     "|xyz",
     {Outcome::kEdited}},
    {"Ctrl-U at the start", L"|xyz", {typed(control('U'))}, "|xyz", {}},
    {"Delete the character under the cursor",
     L"a|bc",
     {named(KeyPress::kDelete)},
     "a|c",
     {Outcome::kEdited}},
    {"Delete at the end removes the selected text",
     L"ab|",
     {named(KeyPress::kDelete)},
     "ab|",
     {Outcome::kRemoveSelected}},
    {"Delete on a selection erases it",
     L"a^bc|",
     {named(KeyPress::kDelete)},
     "a|",
     {Outcome::kEdited}},
    {"Ctrl-D deletes the character", L"a|bc", {typed(control('D'))}, "a|c", {Outcome::kEdited}},
    {"Ctrl-D on an empty filter closes", L"|", {typed(control('D'))}, "|", {Outcome::kCancel}},
    {"Ctrl-D at the end of a filter refuses",
     L"ab|",
     {typed(control('D'))},
     "ab|",
     {Outcome::kRefused}},
    // The yank: what an erasing key of words or lines erased last.
    {"Ctrl-W then Ctrl-Y gives the filter back",
     L"zoom line|",
     {typed(control('W')), typed(control('Y'))},
     "zoom line|",
     {Outcome::kEdited}},
    {"Ctrl-Y at the cursor",
     L"ab cd|",
     {typed(control('W')), named(KeyPress::kHome), typed(control('Y'))},
     "cd|ab ",
     {Outcome::kEdited}},
    {"Ctrl-Y twice yanks twice",
     L"ab|",
     {typed(control('W')), typed(control('Y')), typed(control('Y'))},
     "abab|",
     {Outcome::kEdited}},
    {"Ctrl-Y after Alt-D",
     L"|ab cd",
     {typed(L'd', true), named(KeyPress::kEnd), typed(control('Y'))},
     " cdab|",
     {Outcome::kEdited}},
    {"Ctrl-Y after Alt-Backspace",
     L"ab cd|",
     {typed(0x7F, true), named(KeyPress::kHome), typed(control('Y'))},
     "cd|ab ",
     {Outcome::kEdited}},
    {"Ctrl-Y after Ctrl-U",
     L"abc|xyz",
     {typed(control('U')), named(KeyPress::kEnd), typed(control('Y'))},
     "xyzabc|",
     {Outcome::kEdited}},
    {"Ctrl-Y yanks the last erased, not an earlier one",
     L"ab cd|",
     {typed(control('W')), typed(control('W')), typed(control('Y'))},
     "ab |",
     {Outcome::kEdited}},
    {"Backspace and Delete erase nothing that Ctrl-Y yanks",
     L"ab|cde",
     {typed(control('U')), named(KeyPress::kDelete), named(KeyPress::kEnd),
      named(KeyPress::kBackspace), typed(control('Y'))},
     "dab|",
     {Outcome::kEdited}},
    {"an erasing key that erased nothing keeps the yank",
     L"ab|",
     {typed(control('W')), typed(control('U')), typed(control('Y'))},
     "ab|",
     {Outcome::kEdited}},
    {"Ctrl-Y with nothing erased", L"ab|", {typed(control('Y'))}, "ab|", {}},
};

TEST(FilterLine, EachKeyDoesWhatFzfAndReadlineDo) {
    for (const KeyCase& c : kKeyCases) {
        // A new line for each row, so nothing erased in an earlier row can be yanked in a later
        // one. The row "Ctrl-Y with nothing erased" depends on it.
        FilterLine line = lineOf(c.before);
        Outcome outcome;
        for (const KeyPress& key : c.keys) {
            // The outcome is overwritten by each key, while the line keeps what the key did. With
            // "ab cd|", Ctrl-W leaves "ab |", Home makes it "|ab ", and Ctrl-Y puts the erased
            // word at the cursor: "cd|ab ".
            outcome = line.carryOut(commandFor(key), kPage);
        }
        EXPECT_EQ(shownOf(line), c.after) << c.name;
        EXPECT_EQ(outcome.action, c.outcome.action) << c.name;
        // For kMoveBy the rows carry direction and distance, such as -1 for Up. Where a table row
        // gives no number, the default is expected, so a key that moves nothing must not report a
        // distance.
        EXPECT_EQ(outcome.rows, c.outcome.rows) << c.name;
    }
}

// The selected "bc" gives way to the typed letter, and the cursor ends up behind that letter.
TEST(FilterLine, TypingGoesAtTheCursorInPlaceOfASelection) {
    FilterLine line = lineOf(L"a^bc|d");
    line.type(L'x');
    EXPECT_EQ(shownOf(line), "ax|d");
    // A second letter proves that the first one ended the selection: were something still
    // selected, this letter would replace it instead of following the x.
    line.type(L'y');
    EXPECT_EQ(shownOf(line), "axy|d");
}

// Places are indices from 0 up to the length of the filter, which is the place behind its last
// character. Both directions are asked from the same cursor; with no word left that way, the
// answer is the start or the end of the filter.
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

// In (command "_LINE") the L has index 11, and the underscore before it belongs to no word.
// Backward from 17 crosses the bracket and the quote and stops at 11; from 11 it crosses the
// underscore, the quote and the blank and stops at 1. Forward from 11 stops at 15, just behind the
// E.
TEST(FilterLine, WordKeysStopAtTheEndsOfWords) {
    for (const WordCase& c : kWordCases) {
        // The text is narrowed for the failure message alone; the function gets the wide one.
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
