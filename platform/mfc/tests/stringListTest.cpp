// The MFC list of texts that holds the history: its blocks of nodes, their reuse, and
// that a failed allocation changes nothing.
#include <afxcoll.h>

#include "simtestFixture.h"

namespace {

class StringListTest : public PlatformStandInTest {};

TEST_F(StringListTest, NodesComeInBlocksOfTheGivenSizeAndAreReused) {
    CStringList list(10);
    for (int i = 0; i < 10; ++i) {
        list.AddTail("x");
    }
    EXPECT_EQ(simtest::mfc::block_count(list), 1);
    list.AddTail("eleventh");
    EXPECT_EQ(simtest::mfc::block_count(list), 2);
    list.RemoveAt(list.GetHeadPosition());
    list.AddHead("reuses the freed node");
    EXPECT_EQ(simtest::mfc::block_count(list), 2);
    list.RemoveAll();
    EXPECT_EQ(simtest::mfc::block_count(list), 0);
}

TEST_F(StringListTest, EmptiedListGivesItsBlocksBack) {
    long baseline = simtest::crt::live_blocks();
    CStringList list(4);
    list.AddHead("a");
    list.AddHead("b");
    list.RemoveAt(list.GetTailPosition());
    list.RemoveAt(list.GetTailPosition());
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(simtest::crt::live_blocks(), baseline);
}

TEST_F(StringListTest, FailedAddThrowsAndLeavesTheListAsItWas) {
    for (long nth : {1L, 2L}) {
        CStringList list(1);
        list.AddHead("kept");
        long baseline = simtest::crt::live_blocks();
        simtest::crt::fail_allocation(nth);
        bool threw = false;
        try {
            list.AddHead("lost");
        } catch (CMemoryException* failure) {
            failure->Delete();
            threw = true;
        }
        EXPECT_TRUE(threw) << "allocation " << nth;
        ASSERT_EQ(list.GetCount(), 1);
        EXPECT_EQ(list.GetHead(), "kept");
        EXPECT_EQ(list.GetTail(), "kept");
        EXPECT_LE(simtest::crt::live_blocks(), baseline + 1) << "at most a spare block is kept";
        list.AddTail("works again");
        EXPECT_EQ(list.GetCount(), 2);
    }
}

TEST_F(StringListTest, FindComparesWholeTextsByteForByte) {
    CStringList list;
    list.AddTail("abc");
    list.AddTail("ABC");
    list.AddTail("abc ");
    EXPECT_EQ(list.Find("ABC"), list.FindIndex(1));
    EXPECT_EQ(list.Find("ab"), nullptr);
    // Starts after the only match; "abc " merely begins with the text.
    EXPECT_EQ(list.Find("abc", list.FindIndex(0)), nullptr);
    EXPECT_EQ(list.Find("\xc7\xd4"), nullptr);
}

}  // namespace
