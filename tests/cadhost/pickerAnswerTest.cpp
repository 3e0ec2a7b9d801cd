// The picker as a script answers it: which lines are answers, what each answer chooses
// from a list, and the list as the transcript shows it.
#include "pickerAnswer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadhostTesting.h"
#include "console.h"
#include "memoryTerminal.h"
#include "textUtil.h"

namespace cadhost {
namespace {

using cadhost::testing::labelOf;
using cadhost::testing::MemoryTerminal;

// Positions in an answer count from 1, so "#pick 1" is ZOOM and "#pick 3" is LINE. The second text
// holds quotes, which an answer by text has to escape.
const std::vector<std::string> kTexts = {"ZOOM", "(setq a \"b\")", "LINE"};

struct AnswerCase {
    const char* label;
    std::string line;
    AnswerLine kind;
    // For an answer: what the picker gives back from kTexts, and why it cancels, if it does.
    qam::picker::Answer chosen;
    // Empty both for a successful choice and for a plain #cancel; a reason is expected only when a
    // pick could not be met.
    std::string why;
};

// An answer with nothing chosen, which is how the picker reports a cancel.
const qam::picker::Answer kCancelled{};

qam::picker::Answer chose(const std::string& text) {
    return {text, {}};
}

// Two kinds of failure are kept apart. A malformed line is refused on reading, before any list is
// known: position 0, or one of ten digits. A well-formed pick that the list cannot meet is still
// kAnswer and turns into a cancel with a reason when applied: "#pick 4" on three texts, or
// 999999999, the longest position taken.
const AnswerCase kAnswerCases[] = {
    {"NoHashIsNoAnswer", "LINE", AnswerLine::kNoAnswer, {}, ""},
    {"AnEmptyLineIsNoAnswer", "  ", AnswerLine::kNoAnswer, {}, ""},
    {"Cancel", "#cancel", AnswerLine::kAnswer, kCancelled, ""},
    {"CancelAmidBlanks", " \t#cancel ", AnswerLine::kAnswer, kCancelled, ""},
    {"TheFirstText", "#pick 1", AnswerLine::kAnswer, chose("ZOOM"), ""},
    {"TheLastText", "#pick   3 ", AnswerLine::kAnswer, chose("LINE"), ""},
    {"APositionPastTheList", "#pick 4", AnswerLine::kAnswer, kCancelled,
     "there is no text 4 in its list of 3"},
    {"TheLongestPosition", "#pick 999999999", AnswerLine::kAnswer, kCancelled,
     "there is no text 999999999 in its list of 3"},
    {"AText", "#pick \"LINE\"", AnswerLine::kAnswer, chose("LINE"), ""},
    {"ATextWithEscapes", R"x(#pick "(setq a \"b\")")x", AnswerLine::kAnswer,
     chose("(setq a \"b\")"), ""},
    {"ATextMatchesOnlyExactly", "#pick \"line\"", AnswerLine::kAnswer, kCancelled,
     "its list holds no text \"line\""},
    {"PositionZero", "#pick 0", AnswerLine::kMalformed, {}, ""},
    {"APositionOfTenDigits", "#pick 1000000000", AnswerLine::kMalformed, {}, ""},
    {"ANegativePosition", "#pick -1", AnswerLine::kMalformed, {}, ""},
    {"AWord", "#pick two", AnswerLine::kMalformed, {}, ""},
    {"NothingToPick", "#pick", AnswerLine::kMalformed, {}, ""},
    {"AnUnfinishedText", "#pick \"LINE", AnswerLine::kMalformed, {}, ""},
    {"TwoTexts", "#pick \"LINE\" \"ZOOM\"", AnswerLine::kMalformed, {}, ""},
    {"AnotherWord", "#choose 1", AnswerLine::kMalformed, {}, ""},
    {"CancelInCapitals", "#CANCEL", AnswerLine::kMalformed, {}, ""},
};

class PickerAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(PickerAnswerTest, ReadsTheLineAndChoosesFromTheList) {
    const AnswerCase& c = GetParam();
    PickerAnswer answer;
    std::string why;
    ASSERT_EQ(readPickerAnswer(c.line, answer, why), c.kind) << why;
    if (c.kind == AnswerLine::kMalformed) {
        // The wording is left open, but the message must quote the line without its outer blanks,
        // so that a script's author can find it.
        EXPECT_NE(why.find(trimmed(c.line)), std::string::npos) << why;
    }
    // Only a line read as an answer has something to apply to the list.
    if (c.kind != AnswerLine::kAnswer) {
        return;
    }
    // Reading must leave no reason behind, so that the one compared at the end comes from
    // applyPickerAnswer alone.
    EXPECT_EQ(why, "");
    qam::picker::Answer chosen = applyPickerAnswer(answer, kTexts, why);
    EXPECT_EQ(chosen.chosen, c.chosen.chosen);
    EXPECT_EQ(why, c.why);
}

using table_cases::operator<<;  // each case printed as its label
INSTANTIATE_TEST_SUITE_P(PickerAnswers, PickerAnswerTest, ::testing::ValuesIn(kAnswerCases),
                         labelOf<AnswerCase>);

TEST(PickerAnswerOnAnEmptyListTest, OnlyCancelChoosesNothingWithoutAReason) {
    for (const char* line : {"#pick 1", "#pick \"LINE\"", "#cancel"}) {
        PickerAnswer answer;
        std::string why;
        ASSERT_EQ(readPickerAnswer(line, answer, why), AnswerLine::kAnswer) << line;
        qam::picker::Answer chosen = applyPickerAnswer(answer, std::vector<std::string>(), why);
        EXPECT_FALSE(chosen.chosen) << line;
        // A reason must be given for both picks and for neither more nor less than them. The line
        // is turned into a std::string because comparing two char pointers would compare
        // addresses.
        EXPECT_EQ(why.empty(), std::string(line) == "#cancel") << line << ": " << why;
    }
}

// The choice buffer takes 1023 bytes and the terminating zero: a longer text is never handed
// back cut, by position or by text.
TEST(PickerAnswerOnOverLongTextsTest, ATextLongerThanTheChoiceIsNotChosen) {
    // The two sides of the limit: 1023 bytes just fit, 1024 are one too many.
    const std::vector<std::string> texts = {std::string(1023, 'A'), std::string(1024, 'B')};
    struct Case {
        std::string line;
        qam::picker::Answer chosen;
        std::string why;
    };
    // Shared by both refused rows: a text asked for by its content is still reported by its
    // position, which keeps a message about an overlong text short.
    const std::string refused = "text 2 is 1024 bytes long, and the picker hands back at most 1023";
    const Case cases[] = {
        {"#pick 1", chose(texts[0]), ""},
        {"#pick 2", kCancelled, refused},
        {"#pick \"" + texts[0] + "\"", chose(texts[0]), ""},
        {"#pick \"" + texts[1] + "\"", kCancelled, refused},
    };
    for (const Case& c : cases) {
        PickerAnswer answer;
        std::string why;
        ASSERT_EQ(readPickerAnswer(c.line, answer, why), AnswerLine::kAnswer) << why;
        qam::picker::Answer chosen = applyPickerAnswer(answer, texts, why);
        // Cuts the line shown on failure to ten characters, as two of the lines carry over a
        // thousand bytes of text.
        EXPECT_EQ(chosen.chosen, c.chosen.chosen) << c.line.substr(0, 10);
        EXPECT_EQ(why, c.why) << c.line.substr(0, 10);
    }
}

struct ListCase {
    const char* label;
    std::vector<std::string> texts;
    std::string written;
};

// At most ten texts are listed and the rest only counted: 12 texts give ten lines and "2 more".
// Positions are right-aligned to four columns with two blanks after them, so the texts line up for
// 1 and for 10, and the closing line starts in the same column as the texts. The heading says "1
// text" but "2 texts".
const ListCase kListCases[] = {
    {"NoTexts", {}, "Picker: no texts\n"},
    {"OneText", {"LINE"}, "Picker: 1 text, the most recent first\n   1  LINE\n"},
    {"TwoTexts",
     {"(setq a 1)", "LINE"},
     "Picker: 2 texts, the most recent first\n   1  (setq a 1)\n   2  LINE\n"},
    {"TheFirstTenAndHowManyMore",
     {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "T10", "T11", "T12"},
     "Picker: 12 texts, the most recent first\n"
     "   1  T1\n   2  T2\n   3  T3\n   4  T4\n   5  T5\n"
     "   6  T6\n   7  T7\n   8  T8\n   9  T9\n  10  T10\n"
     "      ... and 2 more\n"},
};

class PickerListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(PickerListTest, ListsTheTextsOnLinesOfTheirOwn) {
    // Declared before the console and so destroyed after it, which keeps the file open for as long
    // as the console exists.
    MemoryTerminal terminal;
    Console console(terminal.file(), nullptr);
    // Leaves the cursor in the middle of a line. The list must then end that line first, hence the
    // line break expected after "(torvel)" and before the heading.
    console.print("(torvel)");
    listPickerTexts(console, GetParam().texts);
    EXPECT_EQ(terminal.written(), "(torvel)\n" + GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(PickerAnswers, PickerListTest, ::testing::ValuesIn(kListCases),
                         labelOf<ListCase>);

}  // namespace
}  // namespace cadhost
