// A block pasted at the prompt, driven as a terminal's line source drives it: each case a
// program of steps (a line that Enter gave, the prompts after it, a Ctrl-C between them),
// and what the steps that read gave, in order.
#include "pastedBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadhostTesting.h"
#include "interruption.h"

namespace cadhost {
namespace {

using cadhost::testing::labelOf;
using cadhost::testing::stepOf;

// Steps, one a string:
//   "take TEXT"  Enter gives TEXT, line ends and all: gives "take:FIRST"
//   "next"       a prompt after it: "next:LINE", or "next:none" when the block gives none
//   "ctrl-c"     a Ctrl-C comes
struct PastedBlockCase {
    const char* label;
    std::vector<std::string> steps;
    std::vector<std::string> gives;
};

class PastedBlockTest : public ::testing::TestWithParam<PastedBlockCase> {
  protected:
    void TearDown() override { clearInterruption(); }
};

TEST_P(PastedBlockTest, StepsGiveWhatThePromptsRun) {
    PastedBlock block;
    std::vector<std::string> gives;
    for (const std::string& step : GetParam().steps) {
        auto [verb, rest] = stepOf(step);
        if (verb == "take") {
            gives.push_back("take:" + block.take(rest));
        } else if (verb == "next") {
            std::string line;
            gives.push_back("next:" + (block.next(line) ? line : std::string("none")));
        } else if (verb == "ctrl-c") {
            requestInterruption();
        } else {
            ADD_FAILURE() << "no step " << step;
        }
    }
    EXPECT_EQ(gives, GetParam().gives);
}

const PastedBlockCase kCases[] = {
    {"ALineTypedIsAlone", {"take LINE", "next"}, {"take:LINE", "next:none"}},
    {"AnEmptyLineIsAlone", {"take ", "next"}, {"take:", "next:none"}},
    {"ABlockGivesItsLinesInOrder",
     {"take (setq a 1)\n(setq b 2)\n(+ a b)", "next", "next", "next"},
     {"take:(setq a 1)", "next:(setq b 2)", "next:(+ a b)", "next:none"}},
    {"EachTerminalsLineEndEndsALine",
     {"take a\r\nb\rc\n", "next", "next", "next"},
     {"take:a", "next:b", "next:c", "next:none"}},
    {"CtrlCWhileTheFirstLineRunsDropsTheRest",
     {"take a\nb\nc", "ctrl-c", "next", "next"},
     {"take:a", "next:none", "next:none"}},
    {"CtrlCWhileALaterLineRunsDropsTheRest",
     {"take a\nb\nc", "next", "ctrl-c", "next"},
     {"take:a", "next:b", "next:none"}},
    {"ACtrlCBeforeTheBlockDropsNothing",
     {"ctrl-c", "take a\nb", "next", "next"},
     {"take:a", "next:b", "next:none"}},
    {"ABlockAfterOneDroppedRunsWhole",
     {"take a\nb", "ctrl-c", "next", "take c\nd", "next", "next"},
     {"take:a", "next:none", "take:c", "next:d", "next:none"}},
};
using table_cases::operator<<;  // each case printed as its label
INSTANTIATE_TEST_SUITE_P(Steps, PastedBlockTest, ::testing::ValuesIn(kCases),
                         labelOf<PastedBlockCase>);

// Bytes of every code page stay, the lead and trail bytes of code page 949's characters
// among them; only NUL goes.
TEST(PastedBlockBytesTest, EveryByteButNulStays) {
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(PastedBlock::keeps(static_cast<char>(byte)), byte != 0) << "byte " << byte;
    }
}

}  // namespace
}  // namespace cadhost
