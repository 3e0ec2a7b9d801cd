// The MFC string's shared text: copies share one block, a string given another text takes a
// block of its own and leaves the others as they were, and a failed allocation changes
// neither string.
#include <afxcoll.h>

#include <functional>
#include <string>

#include "simtestFixture.h"

namespace {

class StringTest : public PlatformStandInTest {};

TEST_F(StringTest, CopiesAndAssignmentsShareOneBlockAndAllocateNothing) {
    CString original("shared text");
    simtest::crt::reset_allocation_stats();
    CString copy(original);
    CString assigned;
    assigned = copy;
    EXPECT_EQ(simtest::crt::allocation_count(), 0);
    EXPECT_EQ(static_cast<LPCTSTR>(copy), static_cast<LPCTSTR>(original));
    EXPECT_EQ(static_cast<LPCTSTR>(assigned), static_cast<LPCTSTR>(original));
    EXPECT_EQ(assigned.GetLength(), 11);
}

TEST_F(StringTest, TheEmptyStringIsSharedAndAllocatesNothing) {
    simtest::crt::reset_allocation_stats();
    CString none;
    CString fromEmpty("");
    CString cut("text", 0);
    CString copy(none);
    EXPECT_EQ(simtest::crt::allocation_count(), 0);
    EXPECT_EQ(static_cast<LPCTSTR>(fromEmpty), static_cast<LPCTSTR>(none));
    EXPECT_EQ(static_cast<LPCTSTR>(cut), static_cast<LPCTSTR>(none));
    EXPECT_EQ(static_cast<LPCTSTR>(copy), static_cast<LPCTSTR>(none));
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_STREQ(copy, "");
}

TEST_F(StringTest, ALengthGivenTakesThatManyBytes) {
    CString part("LINE and more", 4);
    EXPECT_EQ(part.GetLength(), 4);
    EXPECT_STREQ(part, "LINE");
}

// The writes a string takes: each leaves the other holders of its block as they were, and
// each that allocates leaves both strings as they were when the allocation fails.
struct WriteCase {
    const char* name;
    std::function<void(CString&)> write;
    const char* written;
    bool allocates;
};

const WriteCase kWrites[] = {
    {"AnotherCString", [](CString& s) { s = "another text"; }, "another text", true},
    {"ItsOwnTail", [](CString& s) { s = static_cast<LPCTSTR>(s) + 7; }, "text", true},
    {"AnotherString",
     [](CString& s) {
         CString other("from elsewhere");
         s = other;
     },
     "from elsewhere", true},
    {"Emptied", [](CString& s) { s.Empty(); }, "", false},
    {"ItsOwnCopy",
     [](CString& s) {
         CString same(s);
         s = same;
     },
     "shared text", false},
};

void PrintTo(const WriteCase& write, std::ostream* os) {
    *os << write.name;
}

class StringWrites : public PlatformStandInTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(StringWrites, LeaveTheOtherHoldersOfTheBlockAsTheyWere) {
    for (bool writeTheCopy : {true, false}) {
        SCOPED_TRACE(writeTheCopy ? "the copy written" : "the original written");
        long baseline = simtest::crt::live_blocks();
        {
            CString original("shared text");
            CString copy(original);
            CString& written = writeTheCopy ? copy : original;
            const CString& other = writeTheCopy ? original : copy;
            GetParam().write(written);
            EXPECT_STREQ(written, GetParam().written);
            EXPECT_EQ(written.GetLength(),
                      static_cast<int>(std::string(GetParam().written).size()));
            EXPECT_STREQ(other, "shared text");
            EXPECT_EQ(other.GetLength(), 11);
        }
        EXPECT_EQ(simtest::crt::live_blocks(), baseline) << "every block freed once";
    }
}

// With every allocation failing, a write that allocates throws and changes neither string;
// one that allocates nothing still succeeds.
TEST_P(StringWrites, WithAllocationsFailingChangeNeitherStringOrSucceedWithout) {
    long baseline = simtest::crt::live_blocks();
    CString original("shared text");
    {
        CString copy(original);
        simtest::crt::fail_allocations_from(1);
        bool threw = false;
        try {
            GetParam().write(copy);
        } catch (CMemoryException* failure) {
            failure->Delete();
            threw = true;
        }
        simtest::crt::fail_allocations_from(0);
        EXPECT_EQ(threw, GetParam().allocates);
        EXPECT_STREQ(copy, GetParam().allocates ? "shared text" : GetParam().written);
        EXPECT_STREQ(original, "shared text");
        if (GetParam().allocates) {
            EXPECT_EQ(static_cast<LPCTSTR>(copy), static_cast<LPCTSTR>(original)) << "still shared";
        }
    }
    // The copy gone, its holding of the block went with it, and no more.
    EXPECT_EQ(simtest::crt::live_blocks(), baseline + 1) << "the original still holds its block";
    EXPECT_STREQ(original, "shared text");
}

INSTANTIATE_TEST_SUITE_P(OfASharedString, StringWrites, ::testing::ValuesIn(kWrites),
                         [](const auto& named) { return std::string(named.param.name); });

// A node made from a CString shares its text: a move from one node to another costs no
// text, and the text outlives the node it came from.
TEST_F(StringTest, ANodeMadeFromAStringSharesItsText) {
    CStringList list(4);
    list.AddTail("moved");
    list.AddTail("kept");
    POSITION earlier = list.GetHeadPosition();
    simtest::crt::reset_allocation_stats();
    POSITION head = list.AddHead(list.GetAt(earlier));
    list.RemoveAt(earlier);
    CString dropped = list.RemoveTail();
    EXPECT_EQ(simtest::crt::allocation_count(), 0);
    EXPECT_STREQ(list.GetAt(head), "moved");
    EXPECT_STREQ(dropped, "kept");
    EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(StringTest, ANodeThatCannotBeAllocatedLeavesTheListAndTheStringAsTheyWere) {
    CStringList list(1);
    list.AddTail("only");
    CString text("shared");
    long baseline = simtest::crt::live_blocks();
    simtest::crt::fail_allocation(1);
    bool threw = false;
    try {
        list.AddHead(text);
    } catch (CMemoryException* failure) {
        failure->Delete();
        threw = true;
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_STREQ(list.GetHead(), "only");
    EXPECT_STREQ(text, "shared");
    EXPECT_EQ(simtest::crt::live_blocks(), baseline);
    list.AddTail(text);
    EXPECT_EQ(static_cast<LPCTSTR>(list.GetTail()), static_cast<LPCTSTR>(text));
}

}  // namespace
