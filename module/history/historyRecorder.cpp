#include "history/historyRecorder.h"

#include <strings.h>

#include <cstring>

namespace {
constexpr int kHistoryBlockSize = 10;
constexpr std::int32_t kHistoryCapacity = 1000;

// The lengths of "(C:TO)" and "(TORVEL)": no text of another length can be excluded.
constexpr std::size_t kCToLength = 6;
constexpr std::size_t kTorvelLength = 8;

// Both excluded texts start with a parenthesis, which has no other letter case, so any
// other first byte settles it before a comparison is called.
bool isExcludedText(const char* text, std::size_t length) {
    if (text[0] != '(') {
        return false;
    }
    return (length == kCToLength && strcasecmp(text, "(C:TO)") == 0) ||
           (length == kTorvelLength && strcasecmp(text, "(TORVEL)") == 0);
}

}  // namespace

CHistoryRecorder* gRecorder = nullptr;
AcEditor* gRecorderEditor = nullptr;

bool isExcludedText(const char* text) {
    return isExcludedText(text, std::strlen(text));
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
    const std::size_t length = std::strlen(text);
    if (isExcludedText(text, length)) {
        return;
    }
    if (!mIndex.current() && mIndex.allocated()) {
        mIndex.rebuild(mEntries);
    }
    // The text at the head already is the most recent: the list stays as it is.
    if (!mEntries.IsEmpty() && holdsText(mEntries.GetHead(), text, length)) {
        return;
    }
    const bool indexed = mIndex.current();
    const std::uint32_t hash = indexed ? textHash(text, length) : 0;
    POSITION earlier =
        indexed ? mIndex.find(mEntries, text, length, hash) : findByWalk(mEntries, text, length);
    // The new head is made first: if its node or its copy cannot be allocated, nothing
    // has been removed yet and the history stays whole. The text may be the list's own,
    // so its old place goes only once it has been copied.
    POSITION head = nullptr;
    try {
        head = mEntries.AddHead(text);
    } catch (CMemoryException* failure) {
        failure->Delete();
        return;
    }
    if (indexed) {
        mIndex.insert(head, hash);
    }
    if (earlier != nullptr) {
        if (indexed) {
            mIndex.remove(earlier, hash);
        }
        mEntries.RemoveAt(earlier);
    }
    if (mEntries.GetCount() > mMaxEntries) {
        POSITION oldest = mEntries.GetTailPosition();
        if (indexed) {
            const CString& dropped = mEntries.GetAt(oldest);
            mIndex.remove(oldest, textHash(dropped, static_cast<std::size_t>(dropped.GetLength())));
        }
        // RemoveAt, not RemoveTail, which would copy the text it drops.
        mEntries.RemoveAt(oldest);
    }
}
