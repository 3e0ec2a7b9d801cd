// The banner texts: the substitution table, the stored texts and their decoding, and the
// two printing operations as the host's command line sees them.
#include "startup/bannerTexts.h"

#include <adslib.h>
#include <gmock/gmock.h>

#include <array>
#include <climits>
#include <cstring>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "platformFixture.h"
#include "tableCases.h"

namespace {

using table_cases::labelOf;
using table_cases::operator<<;

using ::testing::ElementsAre;

// The expected date and time come from the build configuration. The announcement hands this line
// over with its line feed in front and none behind; the closing line feed is printed separately.
const std::string kBuildLine = std::string("\nZUV portions created on ") +
                               TORVEL_EXPECTED_BUILD_DATE + ", " + TORVEL_EXPECTED_BUILD_TIME;

// --- The table and the stored texts -------------------------------------------------

TEST(BannerTextTableTest, HoldsEveryByteValueOnce) {
    // Counts how often each byte value occurs. One of each means that no two stored bytes decode
    // to the same plain byte. It also fixes the table's size, since 256 counts of 1 add up to 256
    // entries.
    std::array<int, 256> seen{};
    // The loop variable is unsigned, so values from 128 up index the upper half of `seen` and not
    // places before its start.
    for (unsigned char plain : gTextTable) {
        ++seen[plain];
    }
    for (int value = 0; value < 256; ++value) {
        EXPECT_EQ(seen[static_cast<std::size_t>(value)], 1) << "byte value " << value;
    }
}

// `length` is the number of bytes before the terminating zero and applies to the stored and the
// plain text alike, since decoding replaces byte by byte.
struct StoredTextCase {
    const char* label;
    const char* stored;
    std::size_t length;
    const char* plain;
};

// A changed banner needs a new stored text, length and wording here together. The tests check both
// forms against the length before they decode.
const StoredTextCase kStoredTexts[] = {
    {"RecallBanner1", gRecallBanner1, 47, "Torvel: pick a past command or LISP expression."},
    {"RecallBanner2", gRecallBanner2, 38, "Type to filter, arrows, Enter, or Esc."},
    {"Announcement1", gAnnouncement1, 59,
     "Torvel: command history for the CAD host. Recall: (torvel)."},
    {"Announcement2", gAnnouncement2, 58,
     "Re-run with TO: (defun C:TO () (command (torvel)) (princ))"},
};

class StoredTextTest : public ::testing::TestWithParam<StoredTextCase> {};

TEST_P(StoredTextTest, DecodesToItsWording) {
    const StoredTextCase& c = GetParam();
    // strlen stops at the first zero, so this also says that none comes before the end.
    ASSERT_EQ(std::strlen(c.stored), c.length);
    ASSERT_EQ(std::strlen(c.plain), c.length);
    // The longest text has 59 bytes, so 256 leave ample room. The buffer is filled with '#' so
    // that a byte written behind the zero can be seen.
    char decoded[256];
    std::memset(decoded, '#', sizeof decoded);
    decodeText(decoded, c.stored);
    EXPECT_EQ(std::string(decoded), c.plain);
    // The terminating zero stands at index `length`, so the byte after it is the first that must
    // keep its marker.
    EXPECT_EQ(decoded[c.length + 1], '#') << "nothing is written after the terminating zero";
}

// Neither spelling of the name may be found in the stored bytes, and the stored text as a whole
// must differ from its wording.
TEST_P(StoredTextTest, IsNotHeldInPlainForm) {
    const StoredTextCase& c = GetParam();
    EXPECT_EQ(std::strstr(c.stored, "Torvel"), nullptr);
    EXPECT_EQ(std::strstr(c.stored, "torvel"), nullptr);
    EXPECT_NE(std::string(c.stored), c.plain);
}

// Decoding writes only to the caller's buffer. If it worked on the stored text in place, a second
// call would translate the text again and give something else.
TEST_P(StoredTextTest, DecodingTwiceGivesTheSameTextAndLeavesTheStoredOneAlone) {
    const StoredTextCase& c = GetParam();
    const std::string before(c.stored);
    char first[256];
    char second[256];
    decodeText(first, c.stored);
    decodeText(second, c.stored);
    EXPECT_STREQ(first, second);
    EXPECT_EQ(std::string(c.stored), before);
}

INSTANTIATE_TEST_SUITE_P(BannerTexts, StoredTextTest, ::testing::ValuesIn(kStoredTexts),
                         labelOf<StoredTextCase>);

// With no bytes to translate, just the zero at index 0 is written and the marker at index 1
// survives.
TEST(BannerTextDecodeTest, EmptyTextWritesOnlyTheZero) {
    char decoded[4] = {'#', '#', '#', '#'};
    decodeText(decoded, "");
    EXPECT_EQ(decoded[0], 0);
    EXPECT_EQ(decoded[1], '#');
}

// --- translateText over a table of the test's own -----------------------------------

// A table that stands every byte for its complement, with a band of marker bytes in front,
// so that a stored byte taken as negative reads a marker instead of a table entry.
struct GuardedTable {
    // Must stay directly in front of `table`. The byte 0x80 read as a signed char is -128, and
    // table[-128] falls into this band and gives 0xEE instead of the right 0x7F.
    std::array<unsigned char, 256> below;
    std::array<unsigned char, 256> table;
    GuardedTable() {
        below.fill(0xEE);
        for (int i = 0; i < 256; ++i) {
            // Entry i holds 255 - i, so 0x01 becomes 0xFE and 0x80 becomes 0x7F.
            table[static_cast<std::size_t>(i)] = static_cast<unsigned char>(255 - i);
        }
    }
};

const GuardedTable kComplement;

// Taking the complement twice gives the original byte, so this both predicts a translation and
// makes stored texts for kComplement. A text meant to be passed on as a C string must hold no
// 0xFF, which would turn into a zero and cut it short.
std::string complementOf(const std::string& text) {
    std::string result;
    for (unsigned char c : text) {
        result += static_cast<char>(255 - c);
    }
    return result;
}

struct TranslateCase {
    const char* label;
    std::string source;
    // Signed, as translateText takes it. Zero and negative lengths must translate nothing and
    // write just the terminating zero.
    std::int32_t length;
    std::string expected;  // the bytes before the terminating zero
};

// The sources with bytes from 0x80 up test unsigned indexing: 0x80, 0xFF, 0xC3, 0x81 give 0x7F,
// 0x00, 0x3C, 0x7E. Texts that contain a zero byte are built with an explicit length, since the
// string would otherwise end at that zero. The length decides where translation stops, not a zero
// in the source.
const TranslateCase kTranslateCases[] = {
    {"ZeroLength", "abc", 0, ""},
    {"NegativeLength", "abc", -1, ""},
    {"MostNegativeLength", "abc", INT32_MIN, ""},
    {"HighBytesIndexTheUpperHalf", "\x80\xff\xc3\x81", 4, std::string("\x7f\x00\x3c\x7e", 4)},
    {"LowBytes", std::string("\x01\x7f", 2), 2, "\xfe\x80"},
    {"OnlyTheGivenLength", "abcdef", 3, complementOf("abc")},
    {"ZeroBytesInsideAreTranslatedToo", std::string("a\0b", 3), 3,
     complementOf(std::string("a\0b", 3))},
};

class TranslateTextTest : public ::testing::TestWithParam<TranslateCase> {};

TEST_P(TranslateTextTest, WritesTheTranslatedBytesAndOneZero) {
    const TranslateCase& c = GetParam();
    // Holds 16 bytes and the check reads one byte past the terminating zero, so an expected text
    // may have at most 14 bytes.
    std::array<char, 16> destination;
    destination.fill('#');
    translateText(kComplement.table.data(), c.source.data(), c.length, destination.data());
    const std::size_t written = c.expected.size();
    EXPECT_EQ(std::string(destination.data(), written), c.expected);
    EXPECT_EQ(destination[written], 0);
    EXPECT_EQ(destination[written + 1], '#') << "nothing is written after the zero";
}

INSTANTIATE_TEST_SUITE_P(BannerTexts, TranslateTextTest, ::testing::ValuesIn(kTranslateCases),
                         labelOf<TranslateCase>);

// --- Printing -----------------------------------------------------------------------

class BannerPrintTest : public PlatformTest {
  protected:
    static std::string decoded(const char* stored) {
        char text[256];
        decodeText(text, stored);
        return text;
    }
    static std::string logged(const char* function, const std::string& text) {
        return std::string(function) + "(" + simtest::host::quote(text) + ")";
    }
};

// A printer that keeps what it is handed and, as its result, reports a failure that the
// announcement must ignore.
std::vector<std::string> gPrinted;
// Has the same form as acedPrompt, so it can be handed to the announcement in its place. gPrinted
// keeps its content between tests, so each user clears it first.
int recordingPrinter(const char* text) {
    gPrinted.emplace_back(text);
    return RTERROR;
}

TEST_F(BannerPrintTest, RecallBannerPrintsItsTwoLinesEveryTime) {
    const std::string line1 = decoded(gRecallBanner1);
    const std::string line2 = decoded(gRecallBanner2);

    printRecallBanner();
    printRecallBanner();

    const std::string once = "\n" + line1 + "\n" + line2 + "\n";
    EXPECT_EQ(simtest::host::transcript(), once + once);
    EXPECT_THAT(
        callsStartingWith({"acutPrintf(", "acedPrompt("}),
        ElementsAre(logged("acutPrintf", "\n" + line1), logged("acutPrintf", "\n" + line2 + "\n"),
                    logged("acutPrintf", "\n" + line1), logged("acutPrintf", "\n" + line2 + "\n")));
}

TEST_F(BannerPrintTest, AnnouncementThroughThePromptShowsFourLines) {
    const std::string line1 = "\n" + decoded(gAnnouncement1);
    const std::string line2 = "\n" + decoded(gAnnouncement2);

    announceStartup(acedPrompt);

    EXPECT_EQ(simtest::host::transcript(), line1 + line2 + kBuildLine + "\n");
    EXPECT_THAT(callsStartingWith({"acutPrintf(", "acedPrompt("}),
                ElementsAre(logged("acedPrompt", line1), logged("acedPrompt", line2),
                            logged("acedPrompt", kBuildLine), logged("acedPrompt", "\n")));
}

TEST_F(BannerPrintTest, AnnouncementHandsFinishedLinesToThePrinterAndIgnoresItsResult) {
    gPrinted.clear();
    announceStartup(recordingPrinter);
    ASSERT_EQ(gPrinted.size(), 4u);
    EXPECT_EQ(gPrinted[0], "\n" + decoded(gAnnouncement1));
    EXPECT_EQ(gPrinted[1], "\n" + decoded(gAnnouncement2));
    EXPECT_EQ(gPrinted[2], kBuildLine);
    EXPECT_EQ(gPrinted[2].size(), 46u);
    EXPECT_EQ(gPrinted[3], "\n");
    EXPECT_EQ(simtest::host::transcript(), "") << "the printer is the only way out";
}

// Texts that a formatting function would change if it took them as its format.
const std::string kFormatLike = "100% done, %% kept, %s and %d and %n left alone";

TEST_F(BannerPrintTest, PercentSignsInARecallLinePrintUnchanged) {
    const std::string stored1 = complementOf(kFormatLike);
    const std::string stored2 = complementOf("%x%");
    printStoredBanner(kComplement.table.data(), stored1.c_str(), stored2.c_str());
    EXPECT_EQ(simtest::host::transcript(), "\n" + kFormatLike + "\n%x%\n");
}

// The same for the announcement, where the printer must receive the finished text. The build line
// and the closing line feed follow whichever stored lines are given.
TEST_F(BannerPrintTest, PercentSignsInAnAnnouncementLinePrintUnchanged) {
    const std::string stored1 = complementOf(kFormatLike);
    const std::string stored2 = complementOf("%%");
    gPrinted.clear();
    announceStoredLines(recordingPrinter, kComplement.table.data(), stored1.c_str(),
                        stored2.c_str());
    EXPECT_THAT(gPrinted, ElementsAre("\n" + kFormatLike, "\n%%", kBuildLine, "\n"));
}

// The stamp must match the configured values and also have the fixed form of __DATE__ and
// __TIME__. A day below 10 is padded with a blank and not a zero, which keeps the date at 11
// characters.
TEST(BannerBuildStampTest, IsTheConfiguredDateAndTimeInTheirFixedForm) {
    EXPECT_STREQ(gBuildDate, TORVEL_EXPECTED_BUILD_DATE);
    EXPECT_STREQ(gBuildTime, TORVEL_EXPECTED_BUILD_TIME);
    EXPECT_TRUE(
        std::regex_match(gBuildDate, std::regex("(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                                                "( [1-9]|[12][0-9]|3[01]) [0-9]{4}")))
        << gBuildDate;
    // Hours run from 00 to 23 and have two digits like the minutes and seconds, so the time takes
    // 8 characters.
    EXPECT_TRUE(
        std::regex_match(gBuildTime, std::regex("([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]")))
        << gBuildTime;
}

}  // namespace
