#include "frame/functionTable.h"

#include <adslib.h>

#include "platformFixture.h"

namespace {

int succeeds() {
    return RTNORM;
}
int fails() {
    return RTERROR;
}

class FunctionTableTest : public PlatformTest {};

TEST_F(FunctionTableTest, NewTableIsEmpty) {
    CFunctionTable table;
    EXPECT_EQ(table.functionCount(), 0);
}

TEST_F(FunctionTableTest, EntriesKeepTheirOrderAndFields) {
    CFunctionTable table;
    ASSERT_EQ(table.addFunction("first", succeeds, kCommand), 1);
    ASSERT_EQ(table.addFunction("second", fails, kLispFunction), 1);
    ASSERT_EQ(table.addFunction("third", succeeds, kExternalFunction), 1);
    ASSERT_EQ(table.functionCount(), 3);
    EXPECT_STREQ(table.functionAt(0).name, "first");
    EXPECT_EQ(table.functionAt(1).function, &fails);
    EXPECT_EQ(table.functionAt(2).kind, kExternalFunction);
}

TEST_F(FunctionTableTest, EveryAdditionGrowsTheBlockByExactlyOneRecord) {
    CFunctionTable table;
    for (int added = 1; added <= 5; ++added) {
        simtest::crt::reset_allocation_stats();
        ASSERT_EQ(table.addFunction("f", succeeds, kLispFunction), 1);
        EXPECT_EQ(simtest::crt::allocation_count(), 1) << "one reallocation for addition " << added;
        EXPECT_EQ(simtest::crt::last_allocation_size(), sizeof(FunctionEntry) * added);
    }
    EXPECT_EQ(simtest::crt::live_blocks(), 1);
}

TEST_F(FunctionTableTest, FailedGrowthLeavesTheTableAsItWas) {
    CFunctionTable table;
    table.addFunction("kept", succeeds, kLispFunction);
    table.addFunction("also kept", fails, kCommand);
    const FunctionEntry* block = &table.functionAt(0);

    simtest::crt::fail_allocation(1);
    EXPECT_EQ(table.addFunction("lost", succeeds, kLispFunction), 0);

    ASSERT_EQ(table.functionCount(), 2);
    EXPECT_EQ(&table.functionAt(0), block);
    EXPECT_STREQ(table.functionAt(0).name, "kept");
    EXPECT_STREQ(table.functionAt(1).name, "also kept");
    EXPECT_EQ(table.addFunction("next", succeeds, kLispFunction), 1);
    EXPECT_EQ(table.functionCount(), 3);
}

TEST_F(FunctionTableTest, ClearReleasesTheBlockAndStartsCodesAgainAtZero) {
    long before = simtest::crt::live_blocks();
    {
        CFunctionTable table;
        table.addFunction("a", succeeds, kLispFunction);
        table.addFunction("b", succeeds, kLispFunction);
        table.clearFunctions();
        EXPECT_EQ(table.functionCount(), 0);
        EXPECT_EQ(simtest::crt::live_blocks(), before);
        table.addFunction("c", succeeds, kLispFunction);
        EXPECT_STREQ(table.functionAt(0).name, "c");
    }
    EXPECT_EQ(simtest::crt::live_blocks(), before) << "destroying the table releases its block";
}

}  // namespace
