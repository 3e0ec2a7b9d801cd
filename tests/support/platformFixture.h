// A fresh platform for every test: host, MFC, picker and run-time seam as a new process
// would find them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pickersim.h"
#include "simtest.h"
#include "simtestHost.h"
#include "simtestMfc.h"

class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The calls logged since the last clear whose text starts with one of the prefixes.
    static std::vector<std::string> callsStartingWith(const std::vector<std::string>& prefixes);
};

// Runs a test in a temporary current directory, removed afterwards.
class TemporaryDirectory {
  public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    const std::string& path() const { return mPath; }
    // Writes a file in the directory, bytes as given.
    void write(const std::string& name, const std::string& content) const;

  private:
    std::string mPath;
    std::string mPrevious;
};
