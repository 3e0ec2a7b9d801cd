// The frame's Korean messages are code page 949 bytes of the texts as written here in
// UTF-8, checked against the C library's own converter.
#include <iconv.h>

#include <string>

#include "frameMessages.h"
#include "platformFixture.h"

namespace {

std::string toCodePage949(const std::string& utf8) {
    iconv_t converter = iconv_open("CP949", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv cannot convert to CP949 here";
        return {};
    }
    std::string in = utf8;
    std::string out(in.size() * 2 + 8, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    std::size_t converted = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    EXPECT_NE(converted, static_cast<std::size_t>(-1));
    out.resize(out.size() - outLeft);
    return out;
}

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
