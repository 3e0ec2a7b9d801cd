#include "platformFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

void resetPlatform() {
    sim::host::reset();
    sim::mfc::reset();
    sim::picker::reset();
    sim::crt::reset_allocation_stats();
    sim::crt::fail_read_after(-1);
}

}  // namespace

void PlatformTest::SetUp() {
    resetPlatform();
}

void PlatformTest::TearDown() {
    resetPlatform();
}

std::vector<std::string> PlatformTest::callsStartingWith(const std::vector<std::string>& prefixes) {
    std::vector<std::string> result;
    for (const std::string& line : sim::call_log()) {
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
    std::string pattern = (std::filesystem::temp_directory_path() / "torvel-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    mPath = pattern;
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
