#include "platformFixture.h"

#include <filesystem>
#include <fstream>

#include "portability.h"

// Every test sees the platform's calls, the picker's and the seam's counts; a fresh process
// sees none of them.
void PlatformTest::SetUp() {
    simtest::picker::reset();
    PlatformStandInTest::SetUp();
    simtest::picker::record_calls(true);
}

void PlatformTest::TearDown() {
    PlatformStandInTest::TearDown();
    simtest::picker::reset();
}

TemporaryDirectory::TemporaryDirectory() {
    mPath = makeTemporaryDirectory();
    mPrevious = std::filesystem::current_path().string();
    std::filesystem::current_path(mPath);
}

TemporaryDirectory::~TemporaryDirectory() {
    // Left before it is removed, since Windows refuses to delete a current directory; the error
    // code keeps remove_all from throwing in a destructor.
    std::filesystem::current_path(mPrevious);
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

void TemporaryDirectory::write(const std::string& name, const std::string& content) const {
    std::ofstream file(std::filesystem::path(mPath) / name, std::ios::binary);
    file << content;
}
