// Every allocation of a whole load-use-unload round, made to fail in turn: the module
// goes on without what it could not allocate, and leaves nothing behind.
#include <gmock/gmock.h>

#include "historyModel.h"
#include "moduleHarness.h"

namespace {

using ::testing::IsEmpty;

// Each test picks the allocation that fails by its number, counted from the last reset of the
// statistics, then checks what still works and what is left behind. Where the number must be
// exact, a first run without failures supplies it: the total of a round, or the last one of a
// load. The third test instead tries numbers until the state it wants turns up. Host and
// statistics are reset before each failing run, so that counting starts at the load.
class AllocationFailureTest : public ModuleTest {
  protected:
    // One whole life of the module; tolerates whatever the module had to go without.
    void round() {
        std::string why;
        ASSERT_TRUE(sim::host::load_application(TORVEL_ARX_PATH, &why)) << why;
        for (int i = 0; i < 25; ++i) {
            // The first 15 commands are new and the last 10 (CMD0 to CMD9) come again, so a round
            // brings both new and repeated texts.
            sim::host::run_host_command("CMD" + std::to_string(i % 15));
            sim::host::run_lisp_line("(setq x 1)");
        }
        simtest::picker::script_choose_index(3);
        simtest::picker::script_answer(1, "A NEW TEXT");
        for (int call = 0; call < 2; ++call) {
            // A failed allocation can leave torvel undefined; the round then goes on to the unload
            // without calling it.
            if (const auto* torvel = sim::host::find_lisp_definition("torvel")) {
                simtest::host::run_lisp_call(*torvel);
            }
        }
        simtest::host::new_drawing();
        ASSERT_TRUE(sim::host::unload_application("TORVEL.ARX", &why)) << why;
    }
};

TEST_F(AllocationFailureTest, EachAllocationOfARoundFailingInTurnLeavesNoLeak) {
    long baseline = simtest::crt::live_blocks();
    simtest::crt::reset_allocation_stats();
    round();
    long allocations = simtest::crt::allocation_count();
    ASSERT_GT(allocations, 10);
    ASSERT_EQ(simtest::crt::live_blocks(), baseline);

    for (long nth = 1; nth <= allocations; ++nth) {
        simtest::host::reset();
        simtest::picker::reset();
        simtest::crt::reset_allocation_stats();
        simtest::crt::fail_allocation(nth);
        round();
        ASSERT_EQ(simtest::crt::live_blocks(), baseline) << "allocation " << nth << " failed";
        ASSERT_THAT(simtest::host::reactors(), IsEmpty());
    }
}

TEST_F(AllocationFailureTest, WithoutItsIndexTheRecorderWalksItsListAndKeepsEveryText) {
    // The last allocation of a load is the recorder's index.
    simtest::crt::reset_allocation_stats();
    load();
    // The count after a whole load is also the number of its last allocation: were it 12, the
    // twelfth would fail in the next load.
    long indexAllocation = simtest::crt::allocation_count();
    unload();
    simtest::host::reset();
    simtest::crt::reset_allocation_stats();
    simtest::crt::fail_allocation(indexAllocation);
    load();
    ASSERT_EQ(simtest::host::reactors().size(), 1u) << "the recorder, without its index";
    HistoryModel model;
    for (const char* text : {"LINE", "CIRCLE", "", "LINE", "(setq a 1)", "", "CIRCLE", "ZOOM"}) {
        sim::host::run_host_command(text);
        model.record(text);
    }
    // A copy, taken before the choice is recorded in the model and changes its list.
    const std::string chosen = model.texts[3];
    simtest::picker::script_choose_index(3);
    ASSERT_EQ(callTorvel().text, chosen);
    EXPECT_EQ(lastPickerItems(), model.texts);
    model.record(chosen);
    simtest::picker::script_cancel();
    callTorvel();
    EXPECT_EQ(lastPickerItems(), model.texts);
    unload();
}

TEST_F(AllocationFailureTest, WithoutARecorderTorvelPrintsItsBannerAndSetsNoResult) {
    // The allocation that the recorder needed is the one whose failure leaves torvel
    // defined but no reactor attached.
    for (long nth = 1; nth < 20; ++nth) {
        simtest::host::reset();
        simtest::crt::reset_allocation_stats();
        simtest::crt::fail_allocation(nth);
        load();
        // Passes over a number that left a reactor attached or torvel undefined; the unload makes
        // way for the next load.
        if (!simtest::host::reactors().empty() ||
            sim::host::find_lisp_definition("torvel") == nullptr) {
            unload();
            continue;
        }
        simtest::clear_call_log();
        sim::host::LispResult result = callTorvel();
        EXPECT_EQ(result.kind, sim::host::LispResult::kNone);
        EXPECT_EQ(callsStartingWith({"acutPrintf"}).size(), 2u);
        EXPECT_THAT(simtest::picker::calls(), IsEmpty());
        simtest::clear_call_log();
        unload();
        // With no recorder there is nothing to detach or destroy, so of these three calls only the
        // group's removal may appear.
        EXPECT_THAT(callsStartingWith({"removeReactor", "~AcEditorReactor", "removeGroup"}),
                    ::testing::ElementsAre("removeGroup(\"Zarvesh\")"));
        return;
    }
    FAIL() << "no failing allocation left the module without its recorder";
}

}  // namespace
