// Texts converted between encodings: every system's converter (iconv, the Windows code
// pages) must give the same bytes, and find the same bytes and characters missing, so that
// a session's transcript is the same everywhere.
#include "textConverter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "cadhostTesting.h"

namespace cadhost {
namespace {

using cadhost::testing::labelOf;

struct ConversionCase {
    const char* label;
    const char* from;
    const char* to;
    std::string text;
    std::string converted;
    bool exact;
};

const ConversionCase kConversionCases[] = {
    {"Cp949Hangul", "CP949", "UTF-8", "\xc7\xd1\xb1\xdb", "\xed\x95\x9c\xea\xb8\x80", true},
    // Bytes that 949 leaves unassigned (0x80) or to its users (the rows 0xC9 and 0xFE).
    {"Cp949UnassignedByte", "CP949", "UTF-8",
     "a\x80"
     "b",
     "a?b", false},
    {"Cp949UserDefinedRow", "CP949", "UTF-8", "\xc9\xa1 \xfe\xa1", "?? ??", false},
    // A lead byte and a trail byte that make no character, at the end of the text: each
    // byte is lost, and says so (glibc's iconv passes over the pair as it fails).
    {"Cp949LeadAndTrailOfNoCharacter", "CP949", "UTF-8", "a\xa2\xe8", "a??", false},
    {"Cp949HasNoC1Control", "UTF-8", "CP949", "\xc2\x80", "?", false},
    {"Cp949HasNoPrivateUse", "UTF-8", "CP949", "\xee\x80\x80", "?", false},
    {"Cp949HasNoOneWayCharacter", "UTF-8", "CP949", "\xef\xa3\xb7", "?", false},
    {"Cp936UserDefinedRow", "CP936", "UTF-8",
     "\xa1\x40"
     "a",
     "?@a", false},
    {"Windows1252Text", "WINDOWS-1252", "UTF-8", "caf\xe9 \x80", "caf\xc3\xa9 \xe2\x82\xac", true},
    {"Windows1252UnassignedBytes", "WINDOWS-1252", "UTF-8", "\x81\x8d\x8f\x90\x9d", "?????", false},
    {"Windows1252HasNoC1Control", "UTF-8", "CP1252", "\xc2\x81", "?", false},
    {"Latin1HasTheC1Controls", "ISO-8859-1", "UTF-8", "\x81", "\xc2\x81", true},
    {"AsciiHasNoHighByte", "ASCII", "UTF-8", "a\xe9", "a?", false},
    {"AsciiTakesNoLookAlike", "UTF-8", "ASCII", "\xc3\xa9", "?", false},
    {"EucKrHangul", "EUC-KR", "UTF-8", "\xc7\xd1\xb1\xdb", "\xed\x95\x9c\xea\xb8\x80", true},
    // What 949 adds to EUC-KR is none of it; EUC-KR's bytes 0x80 to 0x9F are C1 controls.
    {"EucKrHasNotUhcsHangul", "UTF-8", "EUC-KR", "\xeb\x98\xa0", "?", false},
    {"EucKrReadsUhcsLeadAsC1", "EUC-KR", "UTF-8", "\x8c\x63",
     "\xc2\x8c"
     "c",
     true},
    {"EucKrWritesC1AsItsByte", "UTF-8", "EUC-KR",
     "\xc2\x85"
     "a",
     "\x85"
     "a",
     true},
    {"EucKrHasNoUserDefinedRow", "EUC-KR", "UTF-8", "\xc9\xa1", "??", false},
    // 932 takes the JIS forms of the characters it has in Microsoft's.
    {"Cp932Kana", "UTF-8", "CP932", "\xe3\x81\x8b", "\x82\xa9", true},
    {"Cp932YenSignIsItsBackslash", "UTF-8", "CP932", "\xc2\xa5", "\\", true},
    {"Cp932OverlineIsItsTilde", "UTF-8", "CP932", "\xe2\x80\xbe", "~", true},
    {"Cp932EmDashIsItsHorizontalBar", "UTF-8", "CP932", "\xe2\x80\x94", "\x81\x5c", true},
    {"Cp932HasNoOneWayCharacter", "UTF-8", "CP932", "\xef\xa3\xb0", "?", false},
    {"Cp932UserDefinedArea", "CP932", "UTF-8", "\xf0\x40", "\xee\x80\x80", true},
    // UTF-8 as it is written: no code past U+10FFFF, no surrogate, no overlong form.
    {"Utf8Text", "UTF-8", "UTF-8", "\xed\x95\x9c\xf0\x9f\x98\x80", "\xed\x95\x9c\xf0\x9f\x98\x80",
     true},
    {"Utf8HasNothingPastU10FFFF", "UTF-8", "UTF-8", "\xf4\x90\x80\x80", "????", false},
    {"Utf8HasNoSurrogate", "UTF-8", "CP949", "\xed\xa0\x80", "???", false},
    {"Utf8HasNoOverlongForm", "UTF-8", "CP949", "\xc0\xaf\xe0\x80\xaf", "?????", false},
    {"Utf8SequenceCutShort", "UTF-8", "CP949", "a\xe2\x82", "a??", false},
    // A Windows code page that iconv names otherwise is known by both names.
    {"CodePage65001IsUtf8", "CP65001", "CP949", "\xed\x95\x9c", "\xc7\xd1", true},
    {"CodePageByNumberAlone", "949", "UTF-8", "\xc7\xd1", "\xed\x95\x9c", true},
    {"CodePageByWindowsName", "WINDOWS-949", "UTF-8", "\xc7\xd1", "\xed\x95\x9c", true},
    {"CodePage28591IsLatin1", "CP28591", "UTF-8", "\xe9", "\xc3\xa9", true},
    {"CodePage20127IsAscii", "CP20127", "UTF-8", "a\xe9", "a?", false},
    {"Latin1ByAnotherName", "ISO8859-1", "UTF-8", "\xe9", "\xc3\xa9", true},
    {"Latin2ByNumber", "ISO_8859-2", "UTF-8", "\xb1", "\xc4\x85", true},
    // IBM's code pages by their own names, which are not always "CPnnn" (IBM037 is CP037).
    {"Ibm850ByNumber", "IBM850", "UTF-8", "\x82", "\xc3\xa9", true},
    {"Ibm037ByItsName", "IBM037", "UTF-8", "\x81", "a", true},
};

class ConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, ConvertsAsEverySystemDoes) {
    const ConversionCase& test = GetParam();
    TextConverter converter(test.from, test.to);
    ASSERT_TRUE(converter.valid());
    bool exact = !test.exact;
    EXPECT_EQ(converter.convert(test.text, &exact), test.converted);
    EXPECT_EQ(exact, test.exact);
}

using table_cases::operator<<;  // each case printed as its label
INSTANTIATE_TEST_SUITE_P(TextConverter, ConversionTest, ::testing::ValuesIn(kConversionCases),
                         labelOf<ConversionCase>);

TEST(CodePageNameTest, NamesACodePageAsIconvDoes) {
    EXPECT_EQ(codePageEncoding(949), "CP949");
    EXPECT_EQ(codePageEncoding(65001), "UTF-8");
    EXPECT_EQ(codePageEncoding(20127), "ASCII");
    EXPECT_EQ(codePageEncoding(51949), "EUC-KR");
    // iconv's SHIFT_JIS is not code page 932.
    EXPECT_EQ(codePageEncoding(932), "CP932");
    // ISO-8859's sixteen parts, and no more.
    EXPECT_EQ(codePageEncoding(28590), "CP28590");
    EXPECT_EQ(codePageEncoding(28591), "ISO-8859-1");
    EXPECT_EQ(codePageEncoding(28605), "ISO-8859-15");
    EXPECT_EQ(codePageEncoding(28606), "ISO-8859-16");
    EXPECT_EQ(codePageEncoding(28607), "CP28607");
}

// What an encoding's name gives, in any case: the code page that its own name names, and the
// one that it names by number.
struct CodePageNameCase {
    const char* name;
    int named;
    int numbered;
};

TEST(CodePageNameTest, ANameNamesItsCodePage) {
    const CodePageNameCase kNames[] = {
        {"utf-8", 65001, 0},
        {"UTF8", 65001, 0},
        {"ANSI_X3.4-1968", 20127, 0},
        {"Shift_JIS", 932, 0},
        {"uhc", 949, 0},
        {"EUC-KR", 51949, 0},
        {"latin1", 28591, 0},
        {"EUC-JP", 20932, 0},
        {"ISO-8859-1", 28591, 28591},
        {"CP949", 0, 949},
        {"cp0949", 0, 949},
        {"Windows-1252", 0, 1252},
        {"65001", 0, 65001},
        {"ISO-8859-2", 0, 28592},
        {"iso8859-15", 0, 28605},
        {"ISO_8859-16", 0, 28606},
        // No number, too long a one, or more than a number.
        {"", 0, 0},
        {"CP", 0, 0},
        {"WINDOWS-", 0, 0},
        {"CP123456", 0, 0},
        {"CP949X", 0, 0},
        {"949 ", 0, 0},
        {"UTF-9", 0, 0},
        // IBM's names are iconv's own (IBM037 is no CP37).
        {"IBM850", 0, 0},
        // ISO-8859 has sixteen parts.
        {"ISO-8859-", 0, 0},
        {"ISO-8859-0", 0, 0},
        {"ISO-8859-17", 0, 0},
        {"ISO-8859-1X", 0, 0},
    };
    for (const CodePageNameCase& test : kNames) {
        EXPECT_EQ(namedCodePage(test.name), test.named) << test.name;
        EXPECT_EQ(numberedCodePage(test.name), test.numbered) << test.name;
    }
    // The name that iconv gives a code page names it back.
    for (int codePage : {65001, 20127, 51949, 20866, 21866, 54936, 1361, 10000, 20932}) {
        EXPECT_EQ(namedCodePage(codePageEncoding(codePage)), codePage) << codePage;
    }
    for (int codePage : {949, 932, 1252, 28591, 28606}) {
        EXPECT_EQ(numberedCodePage(codePageEncoding(codePage)), codePage) << codePage;
    }
}

TEST(CodePageNameTest, AnEncodingThatNoSystemKnowsIsRefused) {
    EXPECT_FALSE(TextConverter("NO-SUCH-ENCODING", "UTF-8").valid());
    EXPECT_FALSE(TextConverter("UTF-8", "CP12345").valid());
}

}  // namespace
}  // namespace cadhost
