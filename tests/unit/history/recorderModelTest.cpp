// The recorder against a plain reference model, step by step, with and without failing
// allocations.
#include <random>

#include "historyInvariants.h"
#include "platformFixture.h"

namespace {

class RecorderModelTest : public PlatformTest {};

// Texts drawn so that repeats, case variants, exclusions and far more than 1000 distinct
// texts all occur.
std::string drawText(std::mt19937& random) {
    static const char* const special[] = {"(TORVEL)", "(torvel)",  "(C:TO)", "(c:To)",
                                          "",         "(TORVEL) ", "line",   "LINE"};
    // Ten equally likely kinds: one in ten is a special text, four in ten come from only 31
    // commands and so repeat often, and five in ten come from 3001 expressions, enough to go far
    // past the limit of 1000.
    int kind = std::uniform_int_distribution<int>(0, 9)(random);
    if (kind == 0) {
        return special[std::uniform_int_distribution<int>(0, 7)(random)];
    }
    if (kind <= 4) {
        return "CMD" + std::to_string(std::uniform_int_distribution<int>(0, 30)(random));
    }
    return "(expr " + std::to_string(std::uniform_int_distribution<int>(0, 3000)(random)) + ")";
}

TEST_F(RecorderModelTest, LongRandomSequenceMatchesTheModelAfterEveryStep) {
    // A fixed seed makes the sequence repeat from run to run, so the step number in a failure
    // message can be reached again.
    std::mt19937 random(20021);
    CHistoryRecorder recorder;
    HistoryModel model;
    for (int step = 0; step < 12000; ++step) {
        std::string text = drawText(random);
        // Alternates between the two notifications, which must feed one history by the same rules;
        // the model doesn't know which was used.
        if (step % 2 == 0) {
            recorder.commandWillStart(text.c_str());
        } else {
            recorder.lispWillStart(text.c_str());
        }
        model.record(text);
        ASSERT_TRUE(historyInvariantsHold(recorder)) << "after step " << step;
        ASSERT_EQ(listOf(recorder), model.texts) << "after step " << step << ": " << text;
    }
    EXPECT_EQ(model.texts.size(), 1000u) << "the sequence filled the history";
}

TEST_F(RecorderModelTest, EachFailingAllocationOfARecordingLeavesAnAllowedHistory) {
    std::mt19937 random(7);
    long baseline = simtest::crt::live_blocks();
    {
        CHistoryRecorder recorder;
        HistoryModel model;
        int failuresSeen = 0;
        for (int step = 0; step < 2500; ++step) {
            std::string text = drawText(random);
            HistoryModel after = model;
            after.record(text);
            // Fail the first allocation, then the second, ... until the recording needs
            // no more than were allowed to succeed.
            for (long nth = 1;; ++nth) {
                simtest::crt::reset_allocation_stats();
                simtest::crt::fail_allocation(nth);
                recorder.addEntry(text.c_str());
                bool failed = simtest::crt::allocation_count() >= nth;
                simtest::crt::fail_allocation(0);
                ASSERT_TRUE(historyInvariantsHold(recorder));
                std::vector<std::string> now = listOf(recorder);
                if (!failed) {
                    ASSERT_EQ(now, after.texts) << "step " << step;
                    break;
                }
                ++failuresSeen;
                ASSERT_EQ(now, model.texts) << "a failed recording changed the history, step "
                                            << step << ", allocation " << nth;
            }
            model = after;
        }
        EXPECT_GT(failuresSeen, 1000) << "recordings were made to fail";
    }
    EXPECT_EQ(simtest::crt::live_blocks(), baseline) << "nothing leaked";
}

}  // namespace
