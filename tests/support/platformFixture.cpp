#include "platformFixture.h"

#include <filesystem>
#include <fstream>

#include "portability.h"

namespace {

void resetPlatform() {
    simtest::host::reset();
    simtest::mfc::reset();
    sim::picker::reset();
    simtest::record_calls(false);
    simtest::crt::use_test_allocator(false);
}

}  // namespace

// Every test sees the platform's calls, the picker's and the seam's counts; a fresh process
// sees none of them.
void PlatformTest::SetUp() {
    resetPlatform();
    simtest::record_calls(true);
    simtest::host::record_transcript(true);
    sim::picker::record_calls(true);
    simtest::crt::use_test_allocator(true);
}

void PlatformTest::TearDown() {
    resetPlatform();
}

std::vector<std::string> PlatformTest::callsStartingWith(const std::vector<std::string>& prefixes) {
    std::vector<std::string> result;
    for (const std::string& line : simtest::call_log()) {
        for (const std::string& prefix : prefixes) {
            if (line.rfind(prefix, 0) == 0) {
                result.push_back(line);
                break;
            }
        }
    }
    return result;
}

TemporaryDirectory::TemporaryDirectory() {
    mPath = makeTemporaryDirectory();
    mPrevious = std::filesystem::current_path().string();
    std::filesystem::current_path(mPath);
}

TemporaryDirectory::~TemporaryDirectory() {
    std::filesystem::current_path(mPrevious);
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

void TemporaryDirectory::write(const std::string& name, const std::string& content) const {
    std::ofstream file(std::filesystem::path(mPath) / name, std::ios::binary);
    file << content;
}
