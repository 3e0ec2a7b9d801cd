// LISP values as the prompt prints them and as princ writes them, and printed strings read
// back as the same string.
#include "lispValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "cadhostTesting.h"
#include "lispReader.h"

namespace cadhost::lisp {
namespace {

using cadhost::testing::labelOf;

struct PrintCase {
    const char* label;
    Value value;
    std::string printed;    // as the prompt shows it
    std::string displayed;  // as princ writes it
};

const PrintCase kPrintCases[] = {
    {"Nil", Value::nil(), "nil", "nil"},
    {"NothingShowsNothing", Value::nothing(), "", ""},
    {"ANegativeInteger", Value::ofInteger(-5), "-5", "-5"},
    {"TheSmallestInteger", Value::ofInteger(INT32_MIN), "-2147483648", "-2147483648"},
    {"ASymbol", Value::ofSymbol("abc"), "ABC", "ABC"},
    {"NilSpelledAsASymbolIsNil", Value::ofSymbol("Nil"), "nil", "nil"},
    {"AString", Value::ofString("a b"), "\"a b\"", "a b"},
    {"TheEmptyString", Value::ofString(""), "\"\"", ""},
    {"QuotesAndBackslashesEscaped", Value::ofString("a\"b\\c"), R"("a\"b\\c")", "a\"b\\c"},
    {"NamedControlCharacters", Value::ofString("\n\r\t\x1b"), R"("\n\r\t\e")", "\n\r\t\x1b"},
    {"OtherControlCharactersInOctal", Value::ofString(std::string("\0\x01\x1f\x7f", 4)),
     R"("\000\001\037\177")", std::string("\0\x01\x1f\x7f", 4)},
    {"CodePageBytesAsTheyAre", Value::ofString("\xb0\xa1\xff"), "\"\xb0\xa1\xff\"", "\xb0\xa1\xff"},
    {"AList", Value::ofList({Value::ofSymbol("a"), Value::ofString("b"), Value::ofInteger(1)}),
     "(A \"b\" 1)", "(A \"b\" 1)"},
    {"NilAndNestedListsInAList",
     Value::ofList({Value::nil(), Value::ofList({}), Value::ofList({Value::ofInteger(2)})}),
     "(nil nil (2))", "(nil nil (2))"},
    {"StringsInAListArePrintedEvenByPrinc", Value::ofList({Value::ofString("x\n")}), R"(("x\n"))",
     R"(("x\n"))"},
};

class PrintTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintTest, PrintsAndDisplays) {
    const PrintCase& c = GetParam();
    EXPECT_EQ(printed(c.value), c.printed);
    EXPECT_EQ(displayed(c.value), c.displayed);
}

using table_cases::operator<<;  // each case printed as its label
INSTANTIATE_TEST_SUITE_P(Printer, PrintTest, ::testing::ValuesIn(kPrintCases), labelOf<PrintCase>);

// The transcript shows strings as printed, and a script's "#pick "TEXT"" is read by the
// reader: every byte must survive the way there and back.
TEST(PrintReadTest, EveryByteOfAPrintedStringReadsBack) {
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) {
        everyByte += static_cast<char>(byte);
    }
    // A control character before a digit, whose octal escape must not take the digit.
    std::string controlThenDigits = std::string("\x01") + "23" + "\x1b" + "e";
    for (const std::string& text : {everyByte, std::string("\\\"\"\\"), controlThenDigits}) {
        std::string shown = printed(Value::ofString(text));
        ReadResult read = readForms(shown);
        ASSERT_EQ(read.status, ReadResult::Status::kComplete) << shown << ": " << read.error;
        ASSERT_EQ(read.forms.size(), 1u) << shown;
        EXPECT_EQ(read.forms[0].kind, Value::Kind::kString) << shown;
        EXPECT_EQ(read.forms[0].text, text) << shown;
    }
}

}  // namespace
}  // namespace cadhost::lisp
