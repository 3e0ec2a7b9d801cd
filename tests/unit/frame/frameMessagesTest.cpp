// The frame's Korean messages are code page 949 bytes of the texts as written here in
// UTF-8, checked against the system's own converter.
#include "frame/frameMessages.h"

#include <string>

#include "platformFixture.h"
#include "portability.h"

namespace {

struct MessageCase {
    const char* stored;
    const char* utf8;
    friend void PrintTo(const MessageCase& c, std::ostream* os) {
        *os << std::string(c.utf8).substr(1, 12);
    }
};

class FrameMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(FrameMessages, StoredBytesAreTheCodePage949FormOfTheText) {
    EXPECT_EQ(std::string(GetParam().stored), toCodePage949(GetParam().utf8));
}

INSTANTIATE_TEST_SUITE_P(
    Korean, FrameMessages,
    ::testing::Values(MessageCase{TORVEL_MSG_DEFUN_FAILED, "\n함수(%s)를 정의할 수 없습니다!"},
                      MessageCase{TORVEL_MSG_REGFUNC_FAILED,
                                  "\n함수(%s)를 외부호출용으로 정의할 수 없습니다!"},
                      MessageCase{TORVEL_MSG_UNKNOWN_SUBROUTINE, "\nUnknown subroutine!"}));

}  // namespace
