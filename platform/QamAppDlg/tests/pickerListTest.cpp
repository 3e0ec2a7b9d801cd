#include <clocale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pickerList.h"

namespace sim::picker {
namespace {

struct MatchCase {
    const char* name;
    std::string text;
    std::string pattern;
    bool found;
};

// Code page 949: "\xb0\xa1\xb3\xaa" is two Hangul syllables; "\x81\x41" is one whose trail
// byte is the ASCII letter 'A'.
const MatchCase kMatchCases[] = {
    {"empty pattern", "LINE", "", true},
    {"letters of other case", "(command \"line\")", "LINE", true},
    {"typed lower, text upper", "CIRCLE", "ci", true},
    {"absent", "ZOOM", "li", false},
    {"pattern longer than text", "li", "line", false},
    {"trail byte is no letter", "\x81\x41", "a", false},
    {"trail byte is no letter, same case", "x\x81\x41", "A", false},
    {"whole double-byte character", "\xb0\xa1\xb3\xaa", "\xb3\xaa", true},
    {"bytes across a character boundary", "\xb0\xa1\xb3\xaa", "\xa1\xb3", false},
    {"double-byte characters do not fold", "\x81\x61", "\x81\x41", false},
    {"letters after Hangul", "\xc7\xd1\xb1\xdb TEXT", "t", true},
    {"lone lead byte at the end", "abc\x81", "\x81", true},
};

TEST(PickerFilter, MatchesWholeCharactersAndFoldsOnlyAscii) {
    for (const MatchCase& c : kMatchCases) {
        EXPECT_EQ(containsIgnoringAsciiCase(c.text, c.pattern, 949), c.found) << c.name;
    }
}

struct LengthCase {
    int codePage;
    std::string bytes;
    std::size_t length;
};

// The same two bytes make one character or two depending on the code page's lead and
// trail bytes.
const LengthCase kLengthCases[] = {
    {949, "\x81\x41", 2},  {949, "\x81\x40", 1},   {949, "\xb0\xa1", 2},  {949, "\x80\xa1", 1},
    {949, "A\xa1", 1},     {949, "\xb0", 1},       {932, "\x82\xa0", 2},  {932, "\xa0\xa0", 1},
    {932, "\xe0\x40", 2},  {932, "\x81\x7f", 1},   {936, "\x81\x40", 2},  {936, "\xff\x40", 1},
    {950, "\xa4\x40", 2},  {950, "\xa4\x80", 1},   {1361, "\x88\x61", 2}, {1361, "\xd4\x61", 1},
    {1252, "\xb0\xa1", 1}, {65001, "\xea\xb0", 1},
};

TEST(PickerFilter, CharactersAreAsLongAsTheCodePageSays) {
    for (const LengthCase& c : kLengthCases) {
        EXPECT_EQ(characterLength(c.codePage, c.bytes, 0), c.length)
            << "code page " << c.codePage << ", bytes " << ::testing::PrintToString(c.bytes);
    }
}

TEST(PickerFilter, ATrailByteIsALetterOnlyInASingleByteCodePage) {
    EXPECT_FALSE(containsIgnoringAsciiCase("\x81\x41", "a", 949));
    EXPECT_FALSE(containsIgnoringAsciiCase("\x81\x41", "a", 950));
    EXPECT_TRUE(containsIgnoringAsciiCase("\x81\x41", "a", 1252));
    std::vector<std::string> texts = {"\x81\x41", "ARC"};
    PickerList korean(texts, 949);
    korean.setFilter("a");
    EXPECT_EQ(korean.shown(), (std::vector<std::size_t>{1}));
    PickerList western(texts, 1252);
    western.setFilter("a");
    EXPECT_EQ(western.shown(), (std::vector<std::size_t>{0, 1}));
}

TEST(PickerFilter, NarrowsAndSelectsTheFirstMatch) {
    std::vector<std::string> texts = {"LINE", "ZOOM", "(command \"line\")", "ARC"};
    PickerList list(texts, 949);
    list.moveToLast();
    list.setFilter("lI");
    EXPECT_EQ(list.shown(), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(list.selectedRow(), 0u);
    list.setFilter("q");
    EXPECT_TRUE(list.shown().empty());
    EXPECT_EQ(list.selectedText(), nullptr);
    list.moveBy(1);
    list.moveToLast();
    EXPECT_EQ(list.selectedText(), nullptr);
}

class PickerFit : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* current = std::setlocale(LC_CTYPE, nullptr);
        mSaved = current != nullptr ? current : "C";
        if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
            GTEST_SKIP() << "no C.UTF-8 locale";
        }
    }
    void TearDown() override { std::setlocale(LC_CTYPE, mSaved.c_str()); }

  private:
    std::string mSaved;
};

struct FitCase {
    std::wstring text;
    int width;
    std::wstring shown;
};

TEST_F(PickerFit, CutsWhereTheMarkerStillFits) {
    const FitCase cases[] = {
        {L"LINE", 10, L"LINE"},
        {L"LINE", 4, L"LINE"},
        {L"CIRCLE", 4, L"CIR\u2026"},
        {L"CIRCLE", 1, L"\u2026"},
        {L"CIRCLE", 0, L""},
        {L"\ud55c\uae00\ud55c\uae00", 8, L"\ud55c\uae00\ud55c\uae00"},
        {L"\ud55c\uae00\ud55c\uae00", 7, L"\ud55c\uae00\ud55c\u2026"},
        {L"\ud55c\uae00\ud55c\uae00", 6, L"\ud55c\uae00\u2026"},
        {L"\ud55c\uae00\ud55c\uae00", 4, L"\ud55c\u2026"},
        {L"a\tb", 10, L"a?b"},
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(fitToWidth(c.text, c.width, L'\u2026'), c.shown) << "width " << c.width;
    }
}

TEST(PickerScroll, KeepsTheSelectionInViewAndTheWindowFull) {
    std::vector<std::string> texts(40, "X");
    PickerList list(texts, 949);
    EXPECT_EQ(list.firstVisibleRow(22), 0u);
    list.moveBy(22);
    EXPECT_EQ(list.firstVisibleRow(22), 1u);
    list.moveToLast();
    EXPECT_EQ(list.firstVisibleRow(22), 18u);
    list.moveBy(-5);
    EXPECT_EQ(list.firstVisibleRow(22), 18u);
    // A taller window shows more of the list above rather than empty rows below.
    EXPECT_EQ(list.firstVisibleRow(30), 10u);
    list.moveToFirst();
    EXPECT_EQ(list.firstVisibleRow(30), 0u);
}

}  // namespace
}  // namespace sim::picker
