// What applications print reaches the host program's sink always, and the transcript only
// while it is recorded.
#include <gmock/gmock.h>

#include "simtestFixture.h"

namespace {

class TranscriptRecordTest : public PlatformStandInTest {};

TEST_F(TranscriptRecordTest, TheTranscriptKeepsOnlyWhatIsPrintedWhileItIsRecorded) {
    std::string shown;
    sim::host::set_output_sink([&shown](const std::string& text) { shown += text; });
    acutPrintf("kept ");
    simtest::host::record_transcript(false);
    acutPrintf("shown only ");
    acedPrompt("and this");
    simtest::host::record_transcript(true);
    acedPrompt(" kept again");
    EXPECT_EQ(simtest::host::transcript(), "kept  kept again");
    EXPECT_EQ(shown, "kept shown only and this kept again");
}

TEST_F(TranscriptRecordTest, AResetHostRecordsNothing) {
    acutPrintf("before");
    simtest::host::reset();
    EXPECT_EQ(simtest::host::transcript(), "");
    acutPrintf("after");
    EXPECT_EQ(simtest::host::transcript(), "");
}

}  // namespace
