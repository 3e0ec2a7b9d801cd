// The dialog settings: scanning one piece, the table's operations, and loading real files
// from a temporary current directory.
#include "startup/settingsTable.h"

#include <adslib.h>
#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platformFixture.h"
#include "portability.h"
#include "tableCases.h"

namespace {

using table_cases::labelOf;
using table_cases::operator<<;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A plain copy of one filled record, so that whole tables can be compared and printed. The name is
// a std::string here, while the record holds it in a fixed buffer.
struct Setting {
    std::string name;
    std::int32_t first;
    std::int32_t second;
    bool operator==(const Setting& other) const {
        return name == other.name && first == other.first && second == other.second;
    }
};

std::ostream& operator<<(std::ostream& out, const Setting& setting) {
    return out << simtest::host::quote(setting.name) << " = " << setting.first << ","
               << setting.second;
}

// The filled records in index order. Fails the test unless they form an unbroken run from
// index 0, every free record still holding zero values, and no name occurs twice.
std::vector<Setting> filledRecords(const CSettingsTable& table) {
    // A record is free when its name begins with a zero byte. The first loop stops at the first
    // free record, and the second goes on from there to check that the rest are free and hold
    // zeros.
    std::vector<Setting> filled;
    int index = 0;
    for (; index < kSettingRecordCount && table.mRecords[index].name[0] != 0; ++index) {
        const SettingRecord& record = table.mRecords[index];
        // Compares each name with those collected before it. Two records of one name would make
        // the result of a lookup depend on the search order.
        for (const Setting& earlier : filled) {
            EXPECT_NE(earlier.name, record.name) << "stored twice";
        }
        filled.push_back({record.name, record.first, record.second});
    }
    for (; index < kSettingRecordCount; ++index) {
        const SettingRecord& record = table.mRecords[index];
        EXPECT_EQ(record.name[0], 0) << "record " << index << " is filled after a free one";
        EXPECT_EQ(record.first, 0) << "free record " << index;
        EXPECT_EQ(record.second, 0) << "free record " << index;
    }
    return filled;
}

// --- Scanning one piece -------------------------------------------------------------

struct ScanCase {
    const char* label;
    // The whole piece as the scanner gets it. A std::string lets a case be far longer than the
    // name buffer.
    std::string line;
    bool stored;
    // Left empty in the refused cases, where the test checks instead that nothing was written.
    Setting expected;  // when stored
};

// The longest name that fits, since with its terminating zero it fills the 256 bytes of the name
// buffer.
const std::string kName255(255, 'n');

// A setting is a name ended by white space, an equals sign, a number, a comma directly behind it
// and a second number. White space may stand before each part except the comma, and what follows
// the second number is ignored. The refused lines each lack one part, or have a name or value that
// can't be held.
const ScanCase kScanCases[] = {
    {"UsualForm", "WIDTH = 120,40\n", true, {"WIDTH", 120, 40}},
    {"WithoutLineFeed", "WIDTH = 120,40", true, {"WIDTH", 120, 40}},
    {"AllWhiteSpaceKinds", "\t\v\f\r A\f=\v-1,\t\n+2", true, {"A", -1, 2}},
    {"RestIgnored", "A = 1,2,3 and more", true, {"A", 1, 2}},
    {"NameOf255Bytes", kName255 + " = 1,2", true, {kName255, 1, 2}},
    {"NameOf256Bytes", kName255 + "n = 1,2", false, {}},
    {"NameOfThousandsOfBytes", std::string(5000, 'n') + " = 1,2", false, {}},
    {"Empty", "", false, {}},
    {"OnlyWhiteSpace", " \t\r\n", false, {}},
    {"OnlyAName", "A\n", false, {}},
    {"NoEqualsSign", "A 1,2\n", false, {}},
    {"NoFirstValue", "A = ,2\n", false, {}},
    {"NoComma", "A = 1 2\n", false, {}},
    {"NoSecondValue", "A = 1,\n", false, {}},
    {"SignWithoutDigits", "A = -,2\n", false, {}},
    {"BlankBetweenSignAndDigits", "A = - 1,2\n", false, {}},
    {"SecondValueOutOfRange", "A = 1,2147483648\n", false, {}},
    // The digits of the most negative value and one more: no longer a 32-bit value.
    {"MostNegativeAndADigitMore", "A = -21474836480,2\n", false, {}},
};

class ScanSettingLineTest : public ::testing::TestWithParam<ScanCase> {};

// A refused line must leave all three outputs as they were, so a caller never sees a name without
// its values.
TEST_P(ScanSettingLineTest, WritesAllOrNothing) {
    const ScanCase& c = GetParam();
    // The name buffer has 256 bytes; the bytes behind it show any write past its end.
    char buffer[kSettingNameSize + 16];
    // The '#' marks and the odd starting values 77 and 88 show whether an output was touched. None
    // of the accepted cases expects these values.
    std::memset(buffer, '#', sizeof buffer);
    std::int32_t first = 77;
    std::int32_t second = 88;

    int result = scanSettingLine(c.line.c_str(), buffer, &first, &second);

    // Checked for refused lines too: a name of 5000 bytes must not spill past the 256 bytes of the
    // buffer on the way to being refused.
    for (std::size_t i = kSettingNameSize; i < sizeof buffer; ++i) {
        ASSERT_EQ(buffer[i], '#') << "written past the name buffer at " << i;
    }
    if (c.stored) {
        ASSERT_EQ(result, RTNORM);
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of the macro's arguments.
        EXPECT_EQ((Setting{buffer, first, second}), c.expected);
    } else {
        EXPECT_EQ(result, RTERROR);
        EXPECT_EQ(buffer[0], '#');
        EXPECT_EQ(first, 77);
        EXPECT_EQ(second, 88);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, ScanSettingLineTest, ::testing::ValuesIn(kScanCases),
                         labelOf<ScanCase>);

// --- The table's operations ---------------------------------------------------------

class SettingsTableTest : public ::testing::Test {
  protected:
    std::unique_ptr<CSettingsTable> table = std::make_unique<CSettingsTable>();
};

TEST_F(SettingsTableTest, NewTableIsEmpty) {
    EXPECT_THAT(filledRecords(*table), IsEmpty());
    EXPECT_EQ(table->mCount, 0);
}

// Names are compared in full and by case, so neither a prefix nor a longer name matches. A miss
// returns 0 and leaves both outputs alone, which lets a caller set defaults first and ignore the
// result.
TEST_F(SettingsTableTest, FindGivesTheValuesOfTheExactName) {
    table->storeSetting("Name", 1, 2);
    std::int32_t first = -7;
    std::int32_t second = -8;
    EXPECT_EQ(table->findSetting("name", &first, &second), 0);
    EXPECT_EQ(table->findSetting("Nam", &first, &second), 0);
    EXPECT_EQ(table->findSetting("Names", &first, &second), 0);
    EXPECT_EQ(table->findSetting("", &first, &second), 0) << "a free record has no name";
    EXPECT_EQ(first, -7);
    EXPECT_EQ(second, -8);
    EXPECT_EQ(table->findSetting("Name", &first, &second), 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

// Updating never creates a record. The empty name must be refused as well, because a plain
// comparison would find it equal to the name of a free record.
TEST_F(SettingsTableTest, UpdateChangesOnlyAStoredName) {
    table->addSetting("A", 1, 2);
    table->addSetting("B", 3, 4);
    EXPECT_EQ(table->updateSetting("C", 5, 6), 0);
    EXPECT_EQ(table->updateSetting("", 5, 6), 0);
    EXPECT_EQ(table->updateSetting("A", 7, 8), 1);
    EXPECT_THAT(filledRecords(*table), ElementsAre(Setting{"A", 7, 8}, Setting{"B", 3, 4}));
    // mCount follows the added names, so it stays at 2 when the values of A change.
    EXPECT_EQ(table->mCount, 2) << "an update is not counted";
}

// Names go into the records in the order they are added, and S99 takes the last one. The 101st
// name is refused with 0 and changes neither the records nor the count.
TEST_F(SettingsTableTest, AddFillsTheLowestFreeRecordUntilNoneIsLeft) {
    for (int i = 0; i < kSettingRecordCount; ++i) {
        ASSERT_EQ(table->addSetting(("S" + std::to_string(i)).c_str(), i, -i), 1);
    }
    EXPECT_EQ(table->addSetting("one too many", 1, 1), 0);
    EXPECT_EQ(table->mCount, kSettingRecordCount);
    std::vector<Setting> filled = filledRecords(*table);
    ASSERT_EQ(filled.size(), static_cast<std::size_t>(kSettingRecordCount));
    EXPECT_EQ(filled[0], (Setting{"S0", 0, 0}));
    EXPECT_EQ(filled[99], (Setting{"S99", 99, -99}));
}

// An empty name would leave the record looking free, and one of 256 bytes has no room for its
// terminating zero. Both are refused before anything is written, while 255 bytes still fit.
TEST_F(SettingsTableTest, AddRefusesNamesThatCannotBeHeld) {
    EXPECT_EQ(table->addSetting("", 1, 2), 0) << "the record would still be free";
    EXPECT_EQ(table->addSetting((kName255 + "n").c_str(), 1, 2), 0);
    EXPECT_THAT(filledRecords(*table), IsEmpty());
    EXPECT_EQ(table->mCount, 0);
    EXPECT_EQ(table->addSetting(kName255.c_str(), 1, 2), 1);
    EXPECT_THAT(filledRecords(*table), ElementsAre(Setting{kName255, 1, 2}));
}

// Storing tries the known names first and adds only when there is none. A therefore keeps index 0
// with its new values, and the count stays at 2.
TEST_F(SettingsTableTest, StoreUpdatesAKnownNameInPlace) {
    table->storeSetting("A", 1, 2);
    table->storeSetting("B", 3, 4);
    table->storeSetting("A", 5, 6);
    EXPECT_THAT(filledRecords(*table), ElementsAre(Setting{"A", 5, 6}, Setting{"B", 3, 4}));
    EXPECT_EQ(table->mCount, 2);
}

// --- Loading files ------------------------------------------------------------------

class SettingsFileTest : public PlatformTest {
  protected:
    // Stands in for the current directory, where loadSettings looks for its files by bare name.
    TemporaryDirectory directory;
    std::unique_ptr<CSettingsTable> table = std::make_unique<CSettingsTable>();
};

struct FileCase {
    const char* label;
    std::string content;
    // Each name appears once, at the place of its first setting line, with the values of its last
    // one.
    std::vector<Setting> expected;  // the filled records in index order
};

std::string padded(const std::string& text, std::size_t length) {
    // `length` must not be smaller than the text. The subtraction is unsigned and would wrap to a
    // huge count.
    return text + std::string(length - text.size(), ' ');
}

// A name runs up to the next white space, so "A=" is itself a name and its line lacks the equals
// sign. Pieces of 255 characters explain the long cases: 300 letters split into 255, which are no
// setting, and 45 followed by " = 1,2". A name of 249 plus these 6 characters just fills a piece,
// while with 250 the final 2 falls into the next one and both halves are dropped.
const FileCase kFileCases[] = {
    {"EmptyFile", "", {}},
    {"UsualForm", "WIDTH = 120,40\nHEIGHT = 30,8\n", {{"WIDTH", 120, 40}, {"HEIGHT", 30, 8}}},
    {"LastLineForANameWinsAndKeepsItsPlace",
     "A = 1,2\nB = 3,4\nA = 5,6\n",
     {{"A", 5, 6}, {"B", 3, 4}}},
    {"NamesDifferingInCase", "name = 1,1\nNAME = 2,2\n", {{"name", 1, 1}, {"NAME", 2, 2}}},
    {"Signs", "A = -5,+7\nB = +0,-0\n", {{"A", -5, 7}, {"B", 0, 0}}},
    {"WhiteSpace",
     "  \tA =\t 1,\t 2 trailing words\nB =3,4\nC\t=\t5, 6\n",
     {{"A", 1, 2}, {"B", 3, 4}, {"C", 5, 6}}},
    {"NamesWithEqualsSignsAndCommas", "a=b,c = 1,2\n,=, = 3,4\n", {{"a=b,c", 1, 2}, {",=,", 3, 4}}},
    {"BlankBeforeTheComma", "A = 1 ,2\nB = 3,4\n", {{"B", 3, 4}}},
    {"NoBlankBeforeTheEqualsSign", "A= 1,2\nB=3,4\nC =5,6\n", {{"C", 5, 6}}},
    {"BlankLinesAndComments", "\n# comment = 1,2\n   \n; A = 1,2\nA = 3,4\n", {{"A", 3, 4}}},
    {"CrLfEndings", "A = 1,2\r\nB = 3,4\r\n", {{"A", 1, 2}, {"B", 3, 4}}},
    {"LastLineWithoutLineFeed", "A = 1,2\nB = 3,4", {{"A", 1, 2}, {"B", 3, 4}}},
    {"IncompleteLines", "A\nA =\nA = 1\nA = 1,\nA = ,2\nA = x,2\n = 1,2\n", {}},
    {"NumbersEndAtTheFirstOtherCharacter",
     "A = 12abc,3\nB = 1,2x\nC = 0x10,1\nD = 007,0008\n",
     {{"B", 1, 2}, {"D", 7, 8}}},
    {"CodePageBytesInNames", "\xb0\xa1\xb3\xaa = 1,2\n", {{"\xb0\xa1\xb3\xaa", 1, 2}}},
    // Values outside the 32-bit range make a line no setting line.
    {"ValuesAtTheLimits", "A = 2147483647,-2147483648\n", {{"A", INT32_MAX, INT32_MIN}}},
    {"ValuesOutOfRange",
     "OVER = 2147483648,0\nUNDER = 0,-2147483649\nHUGE = 99999999999999999999999,1\n",
     {}},
    {"LeadingZerosDoNotCountAsRange",
     "A = 00000000000000000000042,-000000000000002147483648\n",
     {{"A", 42, INT32_MIN}}},
    {"OutOfRangeLineLeavesAStoredNameAlone",
     "A = 1,2\nA = 1,4294967297\nA = -4294967295,2\n",
     {{"A", 1, 2}}},
    // Pieces hold at most 255 characters; each is scanned as a line of its own.
    {"LongLineIsScannedInPieces", padded("A = 1,2", 255) + "B = 3,4\n", {{"A", 1, 2}, {"B", 3, 4}}},
    {"LongNameIsCutIntoPieces", std::string(300, 'n') + " = 1,2\n", {{std::string(45, 'n'), 1, 2}}},
    {"SettingLineFillingOnePiece",
     std::string(249, 'n') + " = 1,2\nB = 3,4\n",
     {{std::string(249, 'n'), 1, 2}, {"B", 3, 4}}},
    {"SettingLineOneCharacterTooLong", std::string(250, 'n') + " = 1,2\nB = 3,4\n", {{"B", 3, 4}}},
};

class SettingsFileCaseTest : public SettingsFileTest,
                             public ::testing::WithParamInterface<FileCase> {};

TEST_P(SettingsFileCaseTest, LoadsTheSettingLines) {
    const FileCase& c = GetParam();
    directory.write("ZUV_DCL.CFG", c.content);

    EXPECT_EQ(table->loadSettings("ZUV_DCL"), RTNORM);

    EXPECT_EQ(filledRecords(*table), c.expected);
    EXPECT_EQ(table->mCount, static_cast<std::int32_t>(c.expected.size()));
    EXPECT_FALSE(isFileOpenInThisProcess(directory.path() + "/ZUV_DCL.CFG"))
        << "the file is closed";
    EXPECT_EQ(simtest::host::transcript(), "") << "reading prints nothing";
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsFileCaseTest, ::testing::ValuesIn(kFileCases),
                         labelOf<FileCase>);

TEST_F(SettingsFileTest, NoFileLeavesTheRecordsAndResetsTheCount) {
    table->addSetting("kept", 1, 2);
    table->mCount = 7;
    directory.write("ZUV_DCL", "other = 1,1\n");
    directory.write("ZUV_DCL.CFG.CFG", "other = 1,1\n");

    EXPECT_EQ(table->loadSettings("ZUV_DCL"), RTERROR);

    EXPECT_THAT(filledRecords(*table), ElementsAre(Setting{"kept", 1, 2}));
    EXPECT_EQ(table->mCount, 0);
    EXPECT_EQ(simtest::host::transcript(), "");
}

// What stands under the file's name but is no regular file is not read: a FIFO without a
// writer would block the opening for ever, a device would never end.
TEST_F(SettingsFileTest, OnlyARegularFileIsRead) {
    table->addSetting("kept", 1, 2);
    // Each entry pairs a description with a function that creates the thing at the given path and
    // returns 0 on success. The FIFO and the link need POSIX calls and are left out on Windows.
    std::vector<std::pair<std::string, std::function<int(const char*)>>> others = {
        {"a folder",
         [](const char* path) { return std::filesystem::create_directory(path) ? 0 : -1; }},
#if !defined(_WIN32)
        {"a FIFO without a writer", [](const char* path) { return mkfifo(path, 0600); }},
        {"a link to /dev/zero", [](const char* path) { return symlink("/dev/zero", path); }},
#endif
    };
    for (const auto& [what, make] : others) {
        // Asserted so that a thing that could not be created isn't mistaken for one that was
        // refused.
        ASSERT_EQ(make("ZUV_DCL.CFG"), 0) << what;
        EXPECT_EQ(table->loadSettings("ZUV_DCL"), RTERROR) << what;
        EXPECT_THAT(filledRecords(*table), ElementsAre(Setting{"kept", 1, 2})) << what;
        // Clears the name for the next round. For the link this removes the link itself and not
        // what it points to.
        std::filesystem::remove("ZUV_DCL.CFG");
    }
    // Shows that the refusals came from the kind of file and not from the name, the directory or a
    // state left in the table.
    directory.write("ZUV_DCL.CFG", "A = 1,2\n");
    EXPECT_EQ(table->loadSettings("ZUV_DCL"), RTNORM) << "a regular file is read";
}

// The ending is added whatever the base looks like, so "BASE.CFG" leads to "BASE.CFG.CFG", which
// doesn't exist. The logged fopen calls show the bare names, without a directory, and the text
// mode.
TEST_F(SettingsFileTest, BaseNameTakesCfgAndIsLookedForInTheCurrentDirectory) {
    directory.write("BASE.CFG", "A = 1,2\n");
    EXPECT_EQ(table->loadSettings("BASE"), RTNORM);
    EXPECT_EQ(table->loadSettings("BASE.CFG"), RTERROR);
    EXPECT_THAT(filledRecords(*table), ElementsAre(Setting{"A", 1, 2}));
    EXPECT_THAT(callsStartingWith({"fopen("}),
                ElementsAre("fopen(\"BASE.CFG\", \"r\")", "fopen(\"BASE.CFG.CFG\", \"r\")"));
}

// The path buffer takes 256 bytes: 251 for the base, 4 for ".CFG" and the terminating zero. One
// byte more no longer fits and must be refused, not shortened.
TEST_F(SettingsFileTest, LongestBaseNameFitsAndALongerOneIsRefused) {
    const std::string longest(251, 'b');
    directory.write(longest + ".CFG", "A = 1,2\n");
    EXPECT_EQ(table->loadSettings(longest.c_str()), RTNORM);

    // Cut to the path buffer, the longer base would name this file.
    const std::string longer(252, 'b');
    // 252 letters and ".CFG" make 256 characters. Cut to 255 they would end in ".CF" and name this
    // very file, so B would turn up in the table.
    directory.write(longer + ".CF", "B = 3,4\n");
    table->mCount = 5;
    EXPECT_EQ(table->loadSettings(longer.c_str()), RTERROR);
    // A refused base resets the count as a missing file does.
    EXPECT_EQ(table->mCount, 0);
    EXPECT_EQ(table->loadSettings(std::string(100000, 'b').c_str()), RTERROR);
    EXPECT_THAT(callsStartingWith({"fopen("}), ElementsAre("fopen(\"" + longest + ".CFG\", \"r\")"))
        << "a base that does not fit is refused before any file is opened";

    EXPECT_THAT(filledRecords(*table), ElementsAre(Setting{"A", 1, 2}));
}

// The loop includes kSettingRecordCount itself and so writes 101 names, S0 to S100. The table is
// full when S100 arrives, and its line is dropped.
TEST_F(SettingsFileTest, HundredAndFirstNameIsDroppedButStoredNamesStillUpdate) {
    std::string content;
    for (int i = 0; i <= kSettingRecordCount; ++i) {
        content += "S" + std::to_string(i) + " = " + std::to_string(i) + ",1\n";
    }
    // Comes after the table is full and the extra name was dropped. The load must go on and still
    // update S5 in place.
    content += "S5 = -5,-1\n";
    directory.write("ZUV_DCL.CFG", content);

    EXPECT_EQ(table->loadSettings("ZUV_DCL"), RTNORM);

    std::vector<Setting> filled = filledRecords(*table);
    ASSERT_EQ(filled.size(), static_cast<std::size_t>(kSettingRecordCount));
    for (int i = 0; i < kSettingRecordCount; ++i) {
        // S5 alone carries the values of the last line. The others hold their own number and 1.
        Setting expected{"S" + std::to_string(i), i == 5 ? -5 : i, i == 5 ? -1 : 1};
        EXPECT_EQ(filled[static_cast<std::size_t>(i)], expected);
    }
    EXPECT_EQ(table->mCount, kSettingRecordCount);
    std::int32_t first = 0;
    std::int32_t second = 0;
    EXPECT_EQ(table->findSetting("S100", &first, &second), 0);
}

TEST_F(SettingsFileTest, ReadErrorEndsTheReadingLikeTheEndOfTheFile) {
    directory.write("ZUV_DCL.CFG", "A = 1,1\nB = 2,2\nC = 3,3\nD = 4,4\n");
    simtest::crt::fail_read_after(2);

    EXPECT_EQ(table->loadSettings("ZUV_DCL"), RTNORM);

    EXPECT_THAT(filledRecords(*table), ElementsAre(Setting{"A", 1, 1}, Setting{"B", 2, 2}));
    EXPECT_EQ(table->mCount, 2);
    EXPECT_FALSE(isFileOpenInThisProcess(directory.path() + "/ZUV_DCL.CFG"))
        << "the file is closed";
}

TEST_F(SettingsFileTest, ReadErrorAtOnceStoresNothing) {
    directory.write("ZUV_DCL.CFG", "A = 1,1\n");
    simtest::crt::fail_read_after(0);
    EXPECT_EQ(table->loadSettings("ZUV_DCL"), RTNORM);
    EXPECT_THAT(filledRecords(*table), IsEmpty());
}

// Loading doesn't clear the table. A stays from the first file, B is updated in place and C is
// added. The count starts again from zero with each load, so it ends at 1 although three records
// are filled.
TEST_F(SettingsFileTest, SecondLoadAddsToTheFirstAndCountsOnlyNewNames) {
    directory.write("ZUV_DCL.CFG", "A = 1,1\nB = 2,2\n");
    ASSERT_EQ(table->loadSettings("ZUV_DCL"), RTNORM);
    ASSERT_EQ(table->mCount, 2);
    directory.write("ZUV_DCL.CFG", "B = 3,3\nC = 4,4\n");

    EXPECT_EQ(table->loadSettings("ZUV_DCL"), RTNORM);

    EXPECT_THAT(filledRecords(*table),
                ElementsAre(Setting{"A", 1, 1}, Setting{"B", 3, 3}, Setting{"C", 4, 4}));
    EXPECT_EQ(table->mCount, 1);
}

// The free functions work on gSettings, which outlives a single test. It is emptied before, so
// that earlier records can't satisfy the checks, and again at the end, so that A doesn't reach
// later tests.
TEST_F(SettingsFileTest, ModuleWideOperationsUseTheModuleTable) {
    gSettings = CSettingsTable{};
    directory.write("ZUV_DCL.CFG", "A = 1,2\n");

    EXPECT_EQ(loadSettings("ZUV_DCL"), RTNORM);
    std::int32_t first = 0;
    std::int32_t second = 0;
    EXPECT_EQ(findSetting("A", &first, &second), 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // Read from the table directly, which shows that the free loadSettings filled this object and
    // no other.
    EXPECT_EQ(gSettings.mCount, 1);
    EXPECT_EQ(findSetting("B", &first, &second), 0);

    gSettings = CSettingsTable{};
}

}  // namespace
