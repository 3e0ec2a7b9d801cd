// The LISP reader: which forms a text holds, and where a text is unfinished or no LISP.
#include "lispReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadhostTesting.h"

namespace cadhost::lisp {
namespace {

using cadhost::testing::labelOf;
using cadhost::testing::printedForms;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// --- Texts that read whole ------------------------------------------------------------

struct FormsCase {
    // Names the generated test through labelOf, so within one table each label must be unique and
    // made of letters, digits and underscores; GoogleTest refuses other names.
    const char* label;
    std::string text;
    // One entry per top-level form, compared after printing, so a form is checked by its printed
    // spelling: 007 is expected as 7. An empty vector means the text holds no form, which still
    // counts as a complete read.
    std::vector<std::string> forms;  // as printed
};

// A row's text must read to the end, with its forms in the same order. In the octal row, \101 is
// 65, the letter A; \1012 is \101 and then a plain 2, as the third digit ends the escape; \7 ends
// at the quote and is printed back with three digits, as \007.
const FormsCase kFormsCases[] = {
    {"NothingAtAll", "", {}},
    {"OnlyBlanksAndAComment", " \t\r\n ; (not a form\n", {}},
    {"AnInteger", "42", {"42"}},
    {"ANegativeInteger", "-7", {"-7"}},
    {"APlusSignIsDropped", "+7", {"7"}},
    {"LeadingZeros", "007", {"7"}},
    {"TheLargestInteger", "2147483647", {"2147483647"}},
    {"TheSmallestInteger", "-2147483648", {"-2147483648"}},
    {"SignsAloneAreSymbols", "+ -", {"+", "-"}},
    {"DigitsThenLettersAreASymbol", "1a", {"1A"}},
    {"WordsThatAReaderOfRealsWouldTakeAreSymbols",
     "inf nan e5 .a 1.2.x",
     {"INF", "NAN", "E5", ".A", "1.2.X"}},
    {"SymbolsInCapitals", "abc C:To", {"ABC", "C:TO"}},
    {"NilInAnyCaseIsNil", "nil NiL", {"nil", "nil"}},
    {"TheEmptyListIsNil", "() ( )", {"nil", "nil"}},
    {"NestedLists", "(a (b c) \"d\" 1)", {"(A (B C) \"d\" 1)"}},
    {"AQuoteWrapsTheNextForm", "'a '(a b)", {"(QUOTE A)", "(QUOTE (A B))"}},
    {"QuotesNest", "''a", {"(QUOTE (QUOTE A))"}},
    {"BlanksMayFollowAQuote", "' \n a", {"(QUOTE A)"}},
    {"FormsSideBySide", "(a)(b)c", {"(A)", "(B)", "C"}},
    {"AStringEndsASymbol", "a\"b\"", {"A", "\"b\""}},
    {"AParenEndsASymbol", "(a)b", {"(A)", "B"}},
    {"ACommentEndsASymbolAndItsLine", "a;x\nb", {"A", "B"}},
    {"ACommentInsideAList", "(a ; b)\n c)", {"(A C)"}},
    {"EveryBlankSeparates", "a\tb\rc\fd\ve\nf", {"A", "B", "C", "D", "E", "F"}},
    {"StringEscapes", R"("\n\t\r\e\"\\")", {R"("\n\t\r\e\"\\")"}},
    {"AnUnknownEscapeIsTheCharacter", R"("\q\8")", {R"("q8")"}},
    {"OctalEscapesTakeThreeDigitsAtMost", R"("\101\1012\7")", {R"("AA2\007")"}},
    {"ACommentOrParenInAStringIsText", R"("a;(b")", {R"("a;(b")"}},
    {"ALineBreakInAString", "\"a\nb\"", {R"("a\nb")"}},
    {"CodePageBytesPassThrough", "\"\xb0\xa1 \xc7\xd1\"", {"\"\xb0\xa1 \xc7\xd1\""}},
};

class ReadFormsTest : public ::testing::TestWithParam<FormsCase> {};

TEST_P(ReadFormsTest, ReadsEveryForm) {
    const FormsCase& c = GetParam();
    ReadResult read = readForms(c.text);
    // A fatal check: after a read that stopped, the forms would say nothing useful, so the test
    // ends here and shows the reader's message.
    ASSERT_EQ(read.status, ReadResult::Status::kComplete) << read.error;
    EXPECT_EQ(read.error, "");
    // Compares count and order as well as content; for a row without forms it demands an empty
    // result.
    EXPECT_THAT(printedForms(read.forms), ElementsAreArray(c.forms));
}

using table_cases::operator<<;  // each case printed as its label
INSTANTIATE_TEST_SUITE_P(Reader, ReadFormsTest, ::testing::ValuesIn(kFormsCases),
                         labelOf<FormsCase>);

// --- Texts that stop the reader -------------------------------------------------------

struct StopCase {
    const char* label;
    // A std::string and not a literal, because the rows on depth build their texts at run time.
    std::string text;
    ReadResult::Status status;
    // The whole message, compared exactly; where a number is at fault, it ends with that number as
    // the text spells it.
    const char* error;
};

constexpr auto kIncomplete = ReadResult::Status::kIncomplete;
constexpr auto kError = ReadResult::Status::kError;

// Gives depth lists, each the only element of the one around it: nested(2) is "(())". The
// innermost one is empty. The depth must not be negative, as it becomes an unsigned length.
std::string nested(int depth) {
    return std::string(depth, '(') + std::string(depth, ')');
}

// An error outranks an open list: "(1 2147483648" is kError although its paren is still open,
// since no further line could mend the number. The integer rows stand one step outside the 32-bit
// range, whose ends the table above reads whole. Of two faults the first is told: "-2e3 .5" names
// only -2e3. The rows nested 100000 deep demand a message where unbounded recursion could exhaust
// the stack.
const StopCase kStopCases[] = {
    // Unfinished: more lines may finish the form.
    {"AnOpenList", "(", kIncomplete, "malformed list on input"},
    {"AnInnerListClosedOnly", "(a (b)", kIncomplete, "malformed list on input"},
    {"ACommentHidesTheClosingParen", "(a ; )", kIncomplete, "malformed list on input"},
    {"AQuoteAtTheEnd", "(a '", kIncomplete, "malformed list on input"},
    {"AQuoteAlone", "'", kIncomplete, "malformed list on input"},
    {"AnOpenString", "\"abc", kIncomplete, "malformed string on input"},
    {"AnOpenStringInAList", "(princ \"abc)", kIncomplete, "malformed string on input"},
    {"AnEscapeAtTheEnd", "\"abc\\", kIncomplete, "malformed string on input"},
    {"AnEscapedQuoteDoesNotClose", "\"abc\\\"", kIncomplete, "malformed string on input"},
    {"CompleteFormsBeforeAnOpenOne", "a (b) (c", kIncomplete, "malformed list on input"},
    // No LISP, wherever the fault stands; nothing read before it is kept.
    {"AnExtraParenFirst", ")", kError, "extra right paren on input"},
    {"AnExtraParenAfterAList", "(a))", kError, "extra right paren on input"},
    {"AnExtraParenAfterAnAtom", "a b )", kError, "extra right paren on input"},
    {"AnExtraParenBeforeAnOpenList", ") (", kError, "extra right paren on input"},
    {"AnIntegerOneTooLarge", "2147483648", kError, "integer out of range: 2147483648"},
    {"AnIntegerOneTooSmallInAList", "(a -2147483649)", kError, "integer out of range: -2147483649"},
    {"AnIntegerBeyondSixtyFourBits", "99999999999999999999", kError,
     "integer out of range: 99999999999999999999"},
    {"AnIntegerOutOfRangeInAnOpenList", "(1 2147483648", kError,
     "integer out of range: 2147483648"},
    {"ARealNumber", "(setq z 1.5)", kError,
     "real numbers are not supported here, only integers: 1.5"},
    {"ARealWithAnExponentOrNoLeadingDigit", "-2e3 .5", kError,
     "real numbers are not supported here, only integers: -2e3"},
    {"ListsNestedTooDeep", nested(100000), kError, "expression nested too deep on input"},
    {"QuotesNestedTooDeep", std::string(100000, '\'') + "a", kError,
     "expression nested too deep on input"},
};

class ReadStopsTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(ReadStopsTest, GivesTheMessageAndNoForms) {
    const StopCase& c = GetParam();
    ReadResult read = readForms(c.text);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.error, c.error);
    // Holds even where forms were finished before the stop: "a (b) (c" has two, and the caller
    // still gets none.
    EXPECT_THAT(read.forms, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Reader, ReadStopsTest, ::testing::ValuesIn(kStopCases), labelOf<StopCase>);

// The scanner that spares re-reading a text as its lines come must say "open" wherever the
// reader finds the text unfinished, and never for a text that reads whole, however the
// text is cut into pieces. A lone quote is the one unfinished text with no string or list
// open: a LISP line starts with a paren, so no line ends there.
bool scannedOpen(const std::string& text, std::size_t split) {
    FormScanner scanner;
    // Two calls on one scanner, so what it knows at the cut must carry over, for example when a
    // backslash ends the first piece and the quote it escapes starts the second. A split of 0 or
    // of the full size makes one piece empty; a larger one would make substr throw.
    scanner.add(std::string_view(text).substr(0, split));
    scanner.add(std::string_view(text).substr(split));
    return scanner.open();
}

TEST(FormScannerTest, IsOpenWhereTheReaderFindsTheTextUnfinished) {
    std::vector<std::string> texts;
    for (const FormsCase& c : kFormsCases) {
        texts.push_back(c.text);
    }
    for (const StopCase& c : kStopCases) {
        // Each text is scanned once per split, so the cost grows with the square of its length:
        // nested(100000) has 200000 characters and would mean 200001 scans of them. The lone quote
        // is left out because the reader calls it unfinished while the scanner need not.
        if (c.text.size() < 1000 && c.text != "'") {
            texts.push_back(c.text);
        }
    }
    for (const std::string& text : texts) {
        // The reader's own verdict is the yardstick, not the tables' expectation, so a row added
        // to either table is covered here without more work.
        ReadResult::Status status = readForms(text).status;
        // Includes both ends: "(a)" is cut at 0, 1, 2 and 3.
        for (std::size_t split = 0; split <= text.size(); ++split) {
            bool open = scannedOpen(text, split);
            // Texts with kError match neither branch: the scanner may say either for them, since
            // the reader refuses them anyway.
            if (status == ReadResult::Status::kIncomplete) {
                EXPECT_TRUE(open) << text << " split at " << split;
            } else if (status == ReadResult::Status::kComplete) {
                EXPECT_FALSE(open) << text << " split at " << split;
            }
        }
    }
}

// Together with the rows nested 100000 deep, this brackets the reader's limit without fixing its
// value: 100 lists or 100 quotes must pass, and the limit may move between the two.
TEST(ReaderDepthTest, AsDeepAsAPersonWritesReads) {
    ReadResult lists = readForms(nested(100));
    EXPECT_EQ(lists.status, ReadResult::Status::kComplete) << lists.error;
    ReadResult quotes = readForms(std::string(100, '\'') + "a");
    EXPECT_EQ(quotes.status, ReadResult::Status::kComplete) << quotes.error;
}

TEST(ReaderDepthTest, FormsSideBySideDoNotAddUpToDepth) {
    std::string text;
    // No list here is deeper than one, but a depth count not taken back at each closing paren
    // would climb to 600.
    for (int i = 0; i < 600; ++i) {
        text += "(a)";
    }
    ReadResult read = readForms(text);
    EXPECT_EQ(read.status, ReadResult::Status::kComplete) << read.error;
    EXPECT_EQ(read.forms.size(), 600u);
}

}  // namespace
}  // namespace cadhost::lisp
