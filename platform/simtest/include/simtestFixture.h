// A fresh platform for every test: the host run time, MFC and the run-time seam as a new
// process would find them, with the call log, the record of what applications print and
// the test allocator on.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simtestHost.h"
#include "simtestMfc.h"

class PlatformStandInTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetStandIns();
        simtest::record_calls(true);
        simtest::host::record_transcript(true);
        simtest::crt::use_test_allocator(true);
    }
    void TearDown() override { resetStandIns(); }

    // The calls logged since the last clear whose text starts with one of the prefixes.
    static std::vector<std::string> callsStartingWith(const std::vector<std::string>& prefixes) {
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

  private:
    static void resetStandIns() {
        simtest::host::reset();
        simtest::mfc::reset();
        simtest::record_calls(false);
        simtest::crt::use_test_allocator(false);
    }
};
