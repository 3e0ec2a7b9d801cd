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

template <typename Word>
Word wordAt(const char* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Whether two texts of the given length hold the same bytes. Whole words are compared, the
// last one overlapping the one before, so that no byte past either text is read; this
// runs inline where a call of a library comparison would cost more than the comparison.
bool sameBytes(const char* left, const char* right, std::size_t length) {
    using Word = std::uint64_t;
    using HalfWord = std::uint32_t;
    if (length >= sizeof(Word)) {
        std::size_t last = length - sizeof(Word);
        for (std::size_t at = 0; at < last; at += sizeof(Word)) {
            if (wordAt<Word>(left + at) != wordAt<Word>(right + at)) {
                return false;
            }
        }
        return wordAt<Word>(left + last) == wordAt<Word>(right + last);
    }
    if (length >= sizeof(HalfWord)) {
        std::size_t last = length - sizeof(HalfWord);
        return wordAt<HalfWord>(left) == wordAt<HalfWord>(right) &&
               wordAt<HalfWord>(left + last) == wordAt<HalfWord>(right + last);
    }
    for (std::size_t at = 0; at < length; ++at) {
        if (left[at] != right[at]) {
            return false;
        }
    }
    return true;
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
    // One pass from the head for the first equal text. The length is kept in the node, so
    // most nodes are passed over without reading their text.
    POSITION earlier = nullptr;
    for (POSITION position = mEntries.GetHeadPosition(); position != nullptr;) {
        POSITION here = position;
        const CString& entry = mEntries.GetNext(position);
        if (static_cast<std::size_t>(entry.GetLength()) == length &&
            sameBytes(entry, text, length)) {
            earlier = here;
            break;
        }
    }
    if (earlier != nullptr && earlier == mEntries.GetHeadPosition()) {
        return;
    }
    // The new head is made first: if its node or its copy cannot be allocated, nothing
    // has been removed yet and the history stays whole. The text may be the list's own,
    // so its old place goes only once it has been copied.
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
