// The recorder's list read out, and the invariants it must keep after every step, for
// tests and fuzz targets alike.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "history/historyRecorder.h"
#include "historyModel.h"

// Read through the recorder's reading view, which leaves its index as it is.
inline std::vector<std::string> listOf(const CHistoryRecorder& recorder) {
    std::vector<std::string> texts;
    const CStringList& entries = recorder.entries();
    for (POSITION position = entries.GetHeadPosition(); position != nullptr;) {
        texts.emplace_back(static_cast<LPCTSTR>(entries.GetNext(position)));
    }
    return texts;
}

// What is wrong with the recorder's list, or nothing: distinct, within the capacity, no
// excluded text, and links that agree with the count in both directions.
inline std::string historyProblem(const CHistoryRecorder& recorder) {
    std::vector<std::string> forward = listOf(recorder);
    const CStringList& entries = recorder.entries();
    if (static_cast<int>(forward.size()) != entries.GetCount()) {
        return "count " + std::to_string(entries.GetCount()) + " but " +
               std::to_string(forward.size()) + " linked forward";
    }
    std::vector<std::string> backward;
    for (POSITION position = entries.GetTailPosition(); position != nullptr;) {
        backward.emplace_back(static_cast<LPCTSTR>(entries.GetPrev(position)));
    }
    std::reverse(backward.begin(), backward.end());
    if (backward != forward) {
        return "backward links disagree";
    }
    if (forward.size() > static_cast<std::size_t>(recorder.maxEntries())) {
        return std::to_string(forward.size()) + " entries, over capacity";
    }
    if (std::set<std::string>(forward.begin(), forward.end()).size() != forward.size()) {
        return "a text is recorded twice";
    }
    for (const std::string& text : forward) {
        if (excludedFromHistory(text)) {
            return "excluded text " + text + " recorded";
        }
    }
    return {};
}
