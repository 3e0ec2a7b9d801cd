// A plain reference model of the history, and the recorder's list read out, for tests and
// fuzz targets alike.
#pragma once

#include <strings.h>

#include <algorithm>
#include <string>
#include <vector>

#include "historyRecorder.h"

struct HistoryModel {
    std::vector<std::string> texts;  // most recent first
    std::size_t capacity = 1000;

    void record(const std::string& text) {
        if (strcasecmp(text.c_str(), "(C:TO)") == 0 || strcasecmp(text.c_str(), "(TORVEL)") == 0) {
            return;
        }
        texts.erase(std::remove(texts.begin(), texts.end(), text), texts.end());
        texts.insert(texts.begin(), text);
        if (texts.size() > capacity) {
            texts.pop_back();
        }
    }
};

inline std::vector<std::string> listOf(CHistoryRecorder& recorder) {
    std::vector<std::string> texts;
    CStringList& entries = recorder.entries();
    for (POSITION position = entries.GetHeadPosition(); position != nullptr;) {
        texts.emplace_back(static_cast<LPCTSTR>(entries.GetNext(position)));
    }
    return texts;
}
