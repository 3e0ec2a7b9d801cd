// The recorder's invariants as a GoogleTest assertion.
#pragma once

#include <gtest/gtest.h>

#include "recorderChecks.h"

// An empty string from historyProblem means that the invariants hold; other text becomes the
// failure message as it stands.
inline ::testing::AssertionResult historyInvariantsHold(const CHistoryRecorder& recorder) {
    std::string problem = historyProblem(recorder);
    if (!problem.empty()) {
        return ::testing::AssertionFailure() << problem;
    }
    return ::testing::AssertionSuccess();
}
