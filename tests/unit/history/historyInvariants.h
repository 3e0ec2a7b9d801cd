// The invariants a recorder must keep after every step.
#pragma once

#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <set>

#include "historyModel.h"

// Distinct, within the capacity, no excluded text; and the list's links agree with its
// count in both directions.
inline ::testing::AssertionResult historyInvariantsHold(CHistoryRecorder& recorder) {
    std::vector<std::string> forward = listOf(recorder);
    CStringList& entries = recorder.entries();
    if (static_cast<int>(forward.size()) != entries.GetCount()) {
        return ::testing::AssertionFailure()
               << "count " << entries.GetCount() << " but " << forward.size() << " linked forward";
    }
    std::vector<std::string> backward;
    for (POSITION position = entries.GetTailPosition(); position != nullptr;) {
        backward.emplace_back(static_cast<LPCTSTR>(entries.GetPrev(position)));
    }
    std::reverse(backward.begin(), backward.end());
    if (backward != forward) {
        return ::testing::AssertionFailure() << "backward links disagree";
    }
    if (forward.size() > static_cast<std::size_t>(recorder.maxEntries())) {
        return ::testing::AssertionFailure() << forward.size() << " entries, over capacity";
    }
    std::set<std::string> distinct(forward.begin(), forward.end());
    if (distinct.size() != forward.size()) {
        return ::testing::AssertionFailure() << "a text is recorded twice";
    }
    for (const std::string& text : forward) {
        if (strcasecmp(text.c_str(), "(TORVEL)") == 0 || strcasecmp(text.c_str(), "(C:TO)") == 0) {
            return ::testing::AssertionFailure() << "excluded text " << text << " recorded";
        }
    }
    return ::testing::AssertionSuccess();
}
