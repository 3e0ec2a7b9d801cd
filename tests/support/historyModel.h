// The history's rules, written once for every test, generator and fuzz target: which
// texts are never recorded, and a plain reference model of the list they leave.
#pragma once

#include <asciicase.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// The two texts the history never records, compared without regard to letter case.
inline bool excludedFromHistory(const std::string& text) {
    return ascii::equal_ignoring_case(text, "(TORVEL)") ||
           ascii::equal_ignoring_case(text, "(C:TO)");
}

// Distinct texts, most recent first, at most `capacity`; an excluded text changes nothing.
struct HistoryModel {
    std::vector<std::string> texts;  // most recent first
    std::size_t capacity = 1000;
    std::size_t dropped = 0;  // texts pushed out at the tail so far

    void record(const std::string& text) {
        if (excludedFromHistory(text)) {
            return;
        }
        texts.erase(std::remove(texts.begin(), texts.end(), text), texts.end());
        texts.insert(texts.begin(), text);
        if (texts.size() > capacity) {
            texts.pop_back();
            ++dropped;
        }
    }
    void clear() { texts.clear(); }
};
