// cadhost's own line editor, as a Windows console drives it: each case a history, the keys
// pressed, and the line with its cursor after them (and what a Tab listed).
#include "lineEditor.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cadhostTesting.h"
#include "textUtil.h"

namespace cadhost {
namespace {

using cadhost::testing::labelOf;

// The names that a session offers Tab: commands, LISP functions (a call without arguments
// whole), and drawings after SWITCH (open) and OPEN (known), in any case.
std::optional<std::vector<std::string>> sessionNames(NameKind kind, const std::string& command) {
    // Two ways of having no names are kept apart. An empty list says the command's argument is
    // completed by names but none exist, so "EMPTY (str" stays as typed. No list at all says the
    // command has no such argument, so in "LINE (str" the LISP function is completed to "(strca".
    switch (kind) {
        case NameKind::kCommands:
            return std::vector<std::string>{"LINE", "LIST", "CIRCLE", "TO"};
        case NameKind::kLispFunctions:
            // A closing parenthesis in the name marks a call that is whole: "(tor" becomes
            // "(torvel)". strcat and strcase share "strca", which is as far as "(str" can grow.
            return std::vector<std::string>{"strcat", "strcase", "setq", "torvel)", "c:to)"};
        case NameKind::kArgumentOf:
            // The command arrives as typed, so it is compared in capitals; "switch site p" finds
            // the same drawings as "SWITCH site p".
            if (upper(command) == "SWITCH") {
                return std::vector<std::string>{"site plan", "Drawing1"};
            }
            if (upper(command) == "OPEN") {
                return std::vector<std::string>{"site plan", "Drawing1", "old"};
            }
            if (upper(command) == "EMPTY") {
                return std::vector<std::string>();
            }
            break;
    }
    return std::nullopt;
}

std::wstring widenedAscii(const std::string& text) {
    // Each char becomes one wchar_t of the same value, which is right for ASCII alone. Names
    // offered by sessionNames must therefore stay ASCII.
    return std::wstring(text.begin(), text.end());
}

struct EditCase {
    const char* label;
    // Oldest line first, since the test adds them in this order: with LINE and then (setq a 1),
    // the first Up recalls (setq a 1).
    std::vector<std::wstring> history;
    // Characters typed, and keys in angle brackets: <Tab>, <Up>, <Left>, ...
    std::wstring keys;
    // The line after them, with | where the cursor stands.
    std::wstring line;
    // Compared in every case, so a case that leaves it out asserts that nothing is listed at the
    // end.
    std::vector<std::wstring> listed = {};
};

// A failing case is named by its label, not by its bytes.
void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.label;
}

class LineEditorTest : public ::testing::TestWithParam<EditCase> {};

// Splits the text into key presses and sends them one at a time. An unknown key name fails the
// test and leaves this function, but not its caller, which still goes on to compare the line.
void press(LineEditor& editor, const std::wstring& keys) {
    using Key = LineEditor::Key;
    // Enter is absent because it ends the line, and the presses here all expect a line that goes
    // on. The test presses Enter itself, last.
    static const std::pair<const wchar_t*, Key> named[] = {
        {L"Tab", Key::kTab},       {L"Up", Key::kUp},         {L"Down", Key::kDown},
        {L"Left", Key::kLeft},     {L"Right", Key::kRight},   {L"Home", Key::kHome},
        {L"End", Key::kEnd},       {L"Esc", Key::kEscape},    {L"Backspace", Key::kBackspace},
        {L"Delete", Key::kDelete}, {L"Search", Key::kSearch},
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::size_t close = keys.find(L'>', i);
        // A "<" opens a key name when a ">" follows with at least one character between them. A
        // lone "<" or the text "<>" is typed as ordinary characters.
        if (keys[i] == L'<' && close != std::wstring::npos && close > i + 1) {
            // For "<Up>x" with i at 0, close is 3 and the name is the 2 characters from index 1,
            // "Up".
            std::wstring name = keys.substr(i + 1, close - i - 1);
            bool known = false;
            for (const auto& [keyName, key] : named) {
                if (name == keyName) {
                    EXPECT_FALSE(editor.press(key)) << "a key other than Enter ended the line";
                    known = true;
                }
            }
            ASSERT_TRUE(known) << "no key named " << std::string(name.begin(), name.end());
            // Stops on the ">", and the loop's own increment then moves to the character after it.
            i = close;
        } else {
            // One UTF-16 unit goes in per call, so a character of two units reaches the editor as
            // two presses, and the editor has to join them.
            EXPECT_FALSE(editor.press(Key::kCharacter, keys[i]));
        }
    }
}

TEST_P(LineEditorTest, GivesTheLine) {
    const EditCase& c = GetParam();
    MemoryHistory history;
    for (const std::wstring& line : c.history) {
        history.add(line);
    }
    // Tab's completion runs the real completeWord over the fixed names above, so these cases test
    // the editor and the completion together.
    LineEditor editor(history, [](const std::wstring& line, std::size_t cursor) {
        return completeWord(line, cursor, sessionNames, widenedAscii);
    });
    press(editor, c.keys);
    std::wstring shown = editor.text();
    // The cursor is an index into the text: "ac" with the cursor at 1 shows as "a|c". A cursor
    // past the end would make insert throw, which fails the case too.
    shown.insert(editor.cursor(), 1, L'|');
    EXPECT_EQ(shown, c.line);
    // Has to be read before Enter is pressed, because the next key takes the listed names away, as
    // the case with "li<Tab>n" expects.
    EXPECT_EQ(editor.listed(), c.listed);
    std::wstring before = editor.text();
    EXPECT_TRUE(editor.press(LineEditor::Key::kEnter));
    EXPECT_EQ(editor.text(), before) << "Enter changed the line";
}

// A character that UTF-16 writes in two units (U+1F600), as the console hands it over.
const std::wstring kPair = {wchar_t(0xD83D), wchar_t(0xDE00)};

// In the search after an edit, "b" finds (setq b 2) with the cursor at its end. Four Backspaces
// take ")", "2", the blank and "b", the typed "a" makes "(setq a", and the second search looks for
// that and finds (setq a 1). Had the editor kept the first search text, it would have looked for
// "b" again.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditorTest,
    ::testing::Values(
        // Editing.
        EditCase{"Typing", {}, L"LINE", L"LINE|"},
        EditCase{"HomeInsertsAtTheStart", {}, L"abc<Home>x", L"x|abc"},
        EditCase{"DeleteTakesTheCharacterUnderTheCursor", {}, L"abc<Left><Left><Delete>", L"a|c"},
        EditCase{"BackspaceTakesTheOneBefore", {}, L"abc<Left><Backspace>", L"a|c"},
        EditCase{"NothingBeforeTheStartOrAfterTheEnd",
                 {},
                 L"<Backspace><Left>ab<Right><Delete>",
                 L"ab|"},
        EditCase{"EndAfterHome", {}, L"ab<Home><End>c", L"abc|"},
        EditCase{"EscClearsTheLine", {}, L"abc<Left><Esc>", L"|"},
        EditCase{
            "APairOfUnitsIsOneCharacter", {}, L"x" + kPair + L"<Left><Right><Backspace>", L"x|"},
        EditCase{"DeleteTakesAPairWhole", {}, L"x" + kPair + L"y<Home><Right><Delete>", L"x|y"},
        // The history.
        EditCase{"UpRecallsTheNewestLine", {L"LINE", L"(setq a 1)"}, L"<Up>", L"(setq a 1)|"},
        EditCase{"UpStopsAtTheOldest", {L"LINE", L"(setq a 1)"}, L"<Up><Up><Up>", L"LINE|"},
        EditCase{"DownPastTheNewestGivesBackTheTypedLine", {L"LINE"}, L"ab<Up><Down>", L"ab|"},
        EditCase{"DownAtTheTypedLineDoesNothing", {L"LINE"}, L"ab<Down>", L"ab|"},
        EditCase{
            "ARecalledLineIsEdited", {L"(setq a 1)"}, L"<Up><Left><Backspace>2", L"(setq a 2|)"},
        EditCase{"UpWithNoHistory", {}, L"ab<Up>", L"ab|"},
        // The search of the history for the text typed.
        EditCase{"SearchFindsTheNewestLineHoldingTheText",
                 {L"(setq a 1)", L"CIRCLE", L"(setq b 2)", L"LINE"},
                 L"setq<Search>",
                 L"(setq b 2)|"},
        EditCase{"SearchAgainGoesOnToOlderLines",
                 {L"(setq a 1)", L"CIRCLE", L"(setq b 2)", L"LINE"},
                 L"setq<Search><Search>",
                 L"(setq a 1)|"},
        EditCase{"SearchPastTheOldestMatchKeepsTheLine",
                 {L"(setq a 1)", L"CIRCLE", L"(setq b 2)"},
                 L"setq<Search><Search><Search>",
                 L"(setq a 1)|"},
        EditCase{"SearchWithNoMatchKeepsTheTypedLine", {L"LINE"}, L"xyz<Search>", L"xyz|"},
        EditCase{"SearchAfterAnEditLooksForTheEditedLine",
                 {L"(setq a 1)", L"(setq b 2)", L"(+ 1 2)"},
                 L"b<Search><Backspace><Backspace><Backspace><Backspace>a<Search>",
                 L"(setq a 1)|"},
        EditCase{"DownAfterASearchGivesBackTheTypedLine",
                 {L"CIRCLE", L"LINE"},
                 L"IN<Search><Down>",
                 L"IN|"},
        EditCase{
            "ASearchOfNothingWalksTheHistory", {L"LINE", L"CIRCLE"}, L"<Search><Search>", L"LINE|"},
        // Tab's completion.
        EditCase{"TabCompletesACommand", {}, L"ci<Tab>", L"CIRCLE |"},
        EditCase{"TabListsWhatItCannotChooseBetween", {}, L"li<Tab>", L"li|", {L"LINE", L"LIST"}},
        EditCase{"TabAddsWhatTheMatchesShare", {}, L"(str<Tab>", L"(strca|"},
        EditCase{"TabCompletesAWholeCall", {}, L"(tor<Tab>", L"(torvel)|"},
        EditCase{"TabBeforeAClosingParenthesis", {}, L"()<Left>tor<Tab>", L"(torvel |)"},
        EditCase{"TabCompletesALispCommandsCall", {}, L"(c:<Tab>", L"(c:to)|"},
        EditCase{"TabLeavesACommandsAnswers", {}, L"LINE ci<Tab>", L"LINE ci|"},
        EditCase{"TabWithNoMatch", {}, L"xyz<Tab>", L"xyz|"},
        EditCase{"TabCompletesAnOpenDrawing", {}, L"SWITCH si<Tab>", L"SWITCH site plan|"},
        EditCase{
            "TabCompletesADrawingNameWithABlank", {}, L"switch site p<Tab>", L"switch site plan|"},
        EditCase{"TabCompletesAKnownDrawingAfterOpen", {}, L"OPEN o<Tab>", L"OPEN old|"},
        // After a command whose argument Tab completes, only its names, even none; after
        // any other, a LISP call as anywhere.
        EditCase{"TabOffersNoCallAsADrawingsName", {}, L"SWITCH (str<Tab>", L"SWITCH (str|"},
        EditCase{"TabOffersNoCallWhereNoNameCompletes", {}, L"EMPTY (str<Tab>", L"EMPTY (str|"},
        EditCase{"TabCompletesACallAfterACommandsName", {}, L"LINE (str<Tab>", L"LINE (strca|"},
        EditCase{"ListedNamesGoAtTheNextKey", {}, L"li<Tab>n", L"lin|"}),
    labelOf<EditCase>);

TEST(MemoryHistoryTest, KeepsTheLinesButEmptyOnesAndRepeats) {
    MemoryHistory history;
    // The second LINE is dropped although an empty line was added between the two, since the empty
    // one was never kept. The last LINE stays because CIRCLE stands before it: a repeat counts
    // against the newest kept line, not the whole history.
    for (const wchar_t* line : {L"LINE", L"", L"LINE", L"CIRCLE", L"LINE"}) {
        history.add(line);
    }
    // Stops the test on a wrong count, before lines are asked for by an index that may not exist.
    ASSERT_EQ(history.count(), 3u);
    EXPECT_EQ(history.line(0), L"LINE");
    EXPECT_EQ(history.line(1), L"CIRCLE");
    EXPECT_EQ(history.line(2), L"LINE");
}

TEST(MemoryHistoryTest, DropsTheOldestPastItsSize) {
    MemoryHistory history;
    // The bound is inclusive, so one line more than fits is added, "0" up to kMaxLines. The
    // numbers differ, so no line is dropped as a repeat.
    for (std::size_t i = 0; i <= MemoryHistory::kMaxLines; ++i) {
        history.add(std::to_wstring(i));
    }
    ASSERT_EQ(history.count(), MemoryHistory::kMaxLines);
    EXPECT_EQ(history.line(0), L"1");
    // With "0" gone, each line stands one index lower than its number, so the last index holds the
    // text of kMaxLines itself.
    EXPECT_EQ(history.line(MemoryHistory::kMaxLines - 1),
              std::to_wstring(MemoryHistory::kMaxLines));
}

}  // namespace
}  // namespace cadhost
