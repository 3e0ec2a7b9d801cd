#include "history/historyRecorder.h"

#include <strings.h>

namespace {
constexpr int kHistoryBlockSize = 10;
constexpr std::int32_t kHistoryCapacity = 1000;
}  // namespace

CHistoryRecorder* gRecorder = nullptr;
AcEditor* gRecorderEditor = nullptr;

bool isExcludedText(const char* text) {
    return strcasecmp(text, "(C:TO)") == 0 || strcasecmp(text, "(TORVEL)") == 0;
}

CHistoryRecorder::CHistoryRecorder() : mEntries(kHistoryBlockSize), mMaxEntries(kHistoryCapacity) {}

CHistoryRecorder::~CHistoryRecorder() = default;

void CHistoryRecorder::commandWillStart(const char* cmdStr) {
    addEntry(cmdStr);
}

void CHistoryRecorder::lispWillStart(const char* firstLine) {
    addEntry(firstLine);
}

void CHistoryRecorder::addEntry(const char* text) {
    if (isExcludedText(text)) {
        return;
    }
    POSITION earlier = mEntries.Find(text);
    // The new head is made first: if its node or its copy cannot be allocated, nothing
    // has been removed yet and the history stays whole.
    try {
        mEntries.AddHead(text);
    } catch (CMemoryException* failure) {
        failure->Delete();
        return;
    }
    if (earlier != nullptr) {
        mEntries.RemoveAt(earlier);
    }
    if (mEntries.GetCount() > mMaxEntries) {
        // RemoveAt, not RemoveTail, which would copy the text it drops.
        mEntries.RemoveAt(mEntries.GetTailPosition());
    }
}
