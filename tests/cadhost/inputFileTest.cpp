// The LISP files cadhost reads: a regular file whole, and anything else refused with a
// message before it is read, since a FIFO without a writer would block for ever and a
// device may never end.
#include "inputFile.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <fstream>
#include <future>

#include "platformFixture.h"
#include "tableCases.h"

namespace cadhost {
namespace {

struct Read {
    bool read = false;
    std::string text;
    std::string why;
};

// Reads the file on a thread of its own, so that a read that blocks shows as a failure; it
// is then ended by a writer that comes and goes.
Read readBounded(const std::string& path) {
    auto reading = std::async(std::launch::async, [path] {
        Read result;
        result.read = readInputFile(path, result.text, result.why);
        return result;
    });
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "reading " << path << " blocked";
#if !defined(_WIN32)
        int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            close(writer);
        }
#endif
    }
    return reading.get();
}

class InputFileTest : public ::testing::Test {
  protected:
    TemporaryDirectory mDirectory;
};

TEST_F(InputFileTest, ARegularFileIsReadWhole) {
    mDirectory.write("a.lsp", std::string("(princ \"x\")\n\0tail", 17));
    Read result = readBounded("a.lsp");
    EXPECT_TRUE(result.read) << result.why;
    EXPECT_EQ(result.text, std::string("(princ \"x\")\n\0tail", 17));
}

struct Refused {
    const char* label;
    std::string path;
    std::string why;
};

void expectRefused(const Refused& refused) {
    Read result = readBounded(refused.path);
    EXPECT_FALSE(result.read);
    EXPECT_EQ(result.why, refused.why);
    EXPECT_EQ(result.text, "");
}

class RefusedFiles : public InputFileTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedFiles, AreNotReadAndSaySo) {
    expectRefused(GetParam());
}

using table_cases::operator<<;  // each case printed as its label
INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusedFiles,
    ::testing::Values(Refused{"AFolder", ".", "cannot read .: Is a directory"},
                      Refused{"NoFile", "missing.lsp",
                              "cannot read missing.lsp: No such file or directory"}),
    table_cases::labelOf<Refused>);

#if !defined(_WIN32)
class RefusedSpecialFiles : public RefusedFiles {
  protected:
    void SetUp() override {
        ASSERT_EQ(mkfifo("fifo.lsp", 0600), 0);
        ASSERT_EQ(symlink("/dev/null", "null.lsp"), 0);
    }
};

TEST_P(RefusedSpecialFiles, AreNotReadAndSaySo) {
    expectRefused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusedSpecialFiles,
    ::testing::Values(Refused{"AFifoWithoutWriter", "fifo.lsp",
                              "cannot read fifo.lsp: it is a FIFO, not a regular file"},
                      Refused{"ALinkToADevice", "null.lsp",
                              "cannot read null.lsp: it is a device, not a regular file"},
                      Refused{"ADevice", "/dev/null",
                              "cannot read /dev/null: it is a device, not a regular file"}),
    table_cases::labelOf<Refused>);
#endif

}  // namespace
}  // namespace cadhost
