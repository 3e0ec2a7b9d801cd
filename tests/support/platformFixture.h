// A fresh platform for every test of the module: host, MFC, picker and run-time seam as a
// new process would find them, with every record on.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pickersim.h"
#include "simtestFixture.h"

// The stand-ins' fixture, with the picker's scripted answers and record of calls as well.
class PlatformTest : public PlatformStandInTest {
  protected:
    void SetUp() override;
    void TearDown() override;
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
