// cadhost's command line: what each wrong one is told, and the options that may be given
// more than once.
#include "options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cadhostTesting.h"

namespace cadhost {
namespace {

using cadhost::testing::labelOf;

// Runs parseOptions on a command line laid out as main receives it. The arguments come by value
// because the function adds to them and hands out writable pointers into them.
bool parse(std::vector<std::string> arguments, Options& options, std::string& why) {
    // Stands for the program name in argv[0]. It must go in before the pointers are taken, since
    // inserting moves the strings and may reallocate the vector.
    arguments.insert(arguments.begin(), "cadhost");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // The closing null that main's argv has too; it is not counted in argc. For {"-c", "korean"}
    // argc is 3 and argv has 4 entries.
    argv.push_back(nullptr);
    return parseOptions(static_cast<int>(arguments.size()), argv.data(), options, why);
}

struct WrongCase {
    const char* label;
    std::vector<std::string> arguments;
    std::string why;
};

// The messages name an option by its long form even when the short one was given: an empty value
// after -c is reported for --code-page. An empty value counts as a missing one, while an unknown
// option is quoted whole, with its value.
const WrongCase kWrongCases[] = {
    {"ACodePageOutOfRange",
     {"--code-page", "99999"},
     "the code page must be a number from 1 to 65535, such as 949, not 99999"},
    {"ACodePageThatIsNoNumber",
     {"-c", "korean"},
     "the code page must be a number from 1 to 65535, such as 949, not korean"},
    {"AValueForAnOptionWithout", {"--help=x"}, "option --help takes no value"},
    {"AValueForAnotherOptionWithout", {"--raw=yes"}, "option --raw takes no value"},
    {"AnUnknownOption", {"--no-such-option"}, "unknown option --no-such-option"},
    {"AnUnknownOptionWithAValue", {"--colour=red"}, "unknown option --colour=red"},
    {"AMissingValue", {"--load-lisp"}, "option --load-lisp needs a value"},
    {"AnEmptyValue", {"--module="}, "option --module needs a value"},
    {"AnEmptyValueOfAShortOption", {"-c", ""}, "option --code-page needs a value"},
    {"TwoScripts", {"a.scr", "b.scr"}, "one script at most; what is b.scr?"},
    {"APickerHeightOfNoRows",
     {"--picker-height", "0"},
     "the picker's height must be a number of rows, or a percent of the terminal's up to "
     "100%, such as 40%, not 0"},
    {"APickerPercentPastTheWhole",
     {"--picker-height=101%"},
     "the picker's height must be a number of rows, or a percent of the terminal's up to "
     "100%, such as 40%, not 101%"},
    {"APickerHeightWithMoreAfterIt",
     {"--picker-height", "40%%"},
     "the picker's height must be a number of rows, or a percent of the terminal's up to "
     "100%, such as 40%, not 40%%"},
    {"APickerHeightWithASign",
     {"--picker-height", "+5"},
     "the picker's height must be a number of rows, or a percent of the terminal's up to "
     "100%, such as 40%, not +5"},
};

class WrongOptionsTest : public ::testing::TestWithParam<WrongCase> {};

TEST_P(WrongOptionsTest, SayWhatIsWrong) {
    Options options;
    std::string why;
    EXPECT_FALSE(parse(GetParam().arguments, options, why));
    EXPECT_EQ(why, GetParam().why);
}

using table_cases::operator<<;  // each case printed as its label
INSTANTIATE_TEST_SUITE_P(Options, WrongOptionsTest, ::testing::ValuesIn(kWrongCases),
                         labelOf<WrongCase>);

TEST(OptionsTest, EveryLispFileIsKeptInOrder) {
    Options options;
    std::string why;
    // Mixes the three spellings, a separate value, the short option and a value after an equals
    // sign, so all must append to the same list.
    ASSERT_TRUE(parse({"--load-lisp", "a.lsp", "-l", "b.lsp", "--load-lisp=c.lsp"}, options, why))
        << why;
    EXPECT_EQ(options.startupLisp, (std::vector<std::string>{"a.lsp", "b.lsp", "c.lsp"}));
}

// Sets CADHOST_PICKER_HEIGHT, or with null removes it.
void setHeightVariable(const char* value) {
#if defined(_WIN32)
    // On Windows an empty value removes the variable, so there the row with an empty environment
    // runs the same way as one with none.
    _putenv_s("CADHOST_PICKER_HEIGHT", value == nullptr ? "" : value);
#else
    if (value == nullptr) {
        unsetenv("CADHOST_PICKER_HEIGHT");
    } else {
        // The 1 lets the new value replace one already set.
        setenv("CADHOST_PICKER_HEIGHT", value, 1);
    }
#endif
}

struct HeightCase {
    const char* label;
    const char* environment;  // CADHOST_PICKER_HEIGHT, or null for none
    std::vector<std::string> arguments;
    // Rows and percent exclude each other: the one in use is positive and the other is 0, so "12"
    // gives 12 and 0, and "25%" gives 0 and 25.
    int rows;
    int percent;
};

const HeightCase kHeightCases[] = {
    {"FortyPercentByDefault", nullptr, {}, 0, 40},
    {"RowsOfTheOption", nullptr, {"--picker-height", "12"}, 12, 0},
    {"APercentOfTheOption", nullptr, {"--picker-height=25%"}, 0, 25},
    {"TheWholeScreen", nullptr, {"--picker-height", "100%"}, 0, 100},
    {"TheEnvironmentsHeight", "15", {}, 15, 0},
    {"AnEmptyEnvironmentIsNone", "", {}, 0, 40},
    {"TheOptionOverTheEnvironment", "15", {"--picker-height", "60%"}, 0, 60},
};

class PickerHeightTest : public ::testing::TestWithParam<HeightCase> {
  protected:
    // The environment belongs to the whole process, so a height left behind would reach later
    // tests. TearDown also runs after a failed ASSERT, which a last line in the test body would
    // not.
    void TearDown() override { setHeightVariable(nullptr); }
};

TEST_P(PickerHeightTest, ComesFromTheOptionElseTheEnvironment) {
    const HeightCase& c = GetParam();
    // Must come before parse, which reads the variable. A null is passed on too, so a height
    // inherited from the shell cannot upset the rows that expect the default.
    setHeightVariable(c.environment);
    Options options;
    std::string why;
    ASSERT_TRUE(parse(c.arguments, options, why)) << why;
    EXPECT_EQ(options.pickerRows, c.rows);
    EXPECT_EQ(options.pickerPercent, c.percent);
}

INSTANTIATE_TEST_SUITE_P(Options, PickerHeightTest, ::testing::ValuesIn(kHeightCases),
                         labelOf<HeightCase>);

TEST(OptionsTest, AWrongEnvironmentHeightIsSaid) {
    setHeightVariable("tall");
    Options options;
    std::string why;
    // No arguments, because an option would take precedence over the variable and its wrong value
    // might go unnoticed.
    EXPECT_FALSE(parse({}, options, why));
    // This test has no fixture to clean up after it, so the variable goes as soon as parse is done
    // with it.
    setHeightVariable(nullptr);
    EXPECT_EQ(why,
              "CADHOST_PICKER_HEIGHT: the picker's height must be a number of rows, or a "
              "percent of the terminal's up to 100%, such as 40%, not tall");
}

}  // namespace
}  // namespace cadhost
