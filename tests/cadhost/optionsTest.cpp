// cadhost's command line: what each wrong one is told, and the options that may be given
// more than once.
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadhostTesting.h"

namespace cadhost {
namespace {

using cadhost::testing::labelOf;

bool parse(std::vector<std::string> arguments, Options& options, std::string& why) {
    arguments.insert(arguments.begin(), "cadhost");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    return parseOptions(static_cast<int>(arguments.size()), argv.data(), options, why);
}

struct WrongCase {
    const char* label;
    std::vector<std::string> arguments;
    std::string why;
};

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
    ASSERT_TRUE(parse({"--load-lisp", "a.lsp", "-l", "b.lsp", "--load-lisp=c.lsp"}, options, why))
        << why;
    EXPECT_EQ(options.startupLisp, (std::vector<std::string>{"a.lsp", "b.lsp", "c.lsp"}));
}

}  // namespace
}  // namespace cadhost
