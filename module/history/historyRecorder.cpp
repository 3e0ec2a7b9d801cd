#include "history/historyRecorder.h"

#include <strings.h>

#include <cstdlib>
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

namespace {

// Twice the history's capacity, as a power of two: the table is never more than half full,
// so a probe rarely looks past two slots.
constexpr std::size_t kSlots = 2048;
constexpr std::size_t kSlotMask = kSlots - 1;
// The longest list the index takes: past half the table, probes grow long.
constexpr int kMostIndexed = static_cast<int>(kSlots / 2);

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

std::uint64_t mix(std::uint64_t hash, std::uint64_t word) {
    hash ^= word;
    hash *= 0xff51afd7ed558ccdULL;
    return hash ^ (hash >> 32);
}

}  // namespace

bool holdsText(const CString& entry, const char* text, std::size_t length) {
    return static_cast<std::size_t>(entry.GetLength()) == length && sameBytes(entry, text, length);
}

// Read a word at a time as the comparison is, the last word overlapping the one before.
std::uint32_t textHash(const char* text, std::size_t length) {
    std::uint64_t hash = mix(0x9e3779b97f4a7c15ULL, length);
    if (length >= sizeof(std::uint64_t)) {
        std::size_t last = length - sizeof(std::uint64_t);
        for (std::size_t at = 0; at < last; at += sizeof(std::uint64_t)) {
            hash = mix(hash, wordAt<std::uint64_t>(text + at));
        }
        hash = mix(hash, wordAt<std::uint64_t>(text + last));
    } else if (length >= sizeof(std::uint32_t)) {
        std::size_t last = length - sizeof(std::uint32_t);
        std::uint64_t low = wordAt<std::uint32_t>(text);
        std::uint64_t high = wordAt<std::uint32_t>(text + last);
        hash = mix(hash, low | high << 32);
    } else {
        std::uint64_t bytes = 0;
        for (std::size_t at = 0; at < length; ++at) {
            bytes = bytes << 8 | static_cast<unsigned char>(text[at]);
        }
        hash = mix(hash, bytes);
    }
    hash *= 0xc4ceb9fe1a85ec53ULL;
    return static_cast<std::uint32_t>(hash >> 32);
}

POSITION findByWalk(const CStringList& list, const char* text, std::size_t length) {
    // The length is kept in the node, so most nodes are passed over without reading their
    // text.
    for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
        POSITION here = position;
        if (holdsText(list.GetNext(position), text, length)) {
            return here;
        }
    }
    return nullptr;
}

CTextIndex::CTextIndex() : mPositions(nullptr), mHashes(nullptr), mCurrent(false) {
    void* block = std::malloc(kSlots * (sizeof(POSITION) + sizeof(std::uint32_t)));
    if (block == nullptr) {
        return;
    }
    mPositions = static_cast<POSITION*>(block);
    mHashes = reinterpret_cast<std::uint32_t*>(mPositions + kSlots);
    std::memset(mPositions, 0, kSlots * sizeof(POSITION));
    // A new index is that of an empty list.
    mCurrent = true;
}

CTextIndex::~CTextIndex() {
    std::free(mPositions);
}

void CTextIndex::rebuild(const CStringList& list) {
    mCurrent = false;
    if (mPositions == nullptr || list.GetCount() > kMostIndexed) {
        return;
    }
    std::memset(mPositions, 0, kSlots * sizeof(POSITION));
    mCurrent = true;
    for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
        POSITION here = position;
        const CString& entry = list.GetNext(position);
        std::size_t length = static_cast<std::size_t>(entry.GetLength());
        std::uint32_t hash = textHash(entry, length);
        // A text that the list holds twice is found under its first node, as a walk from
        // the head finds it.
        if (find(list, entry, length, hash) == nullptr) {
            insert(here, hash);
        }
    }
}

POSITION CTextIndex::find(const CStringList& list, const char* text, std::size_t length,
                          std::uint32_t hash) const {
    for (std::size_t slot = hash & kSlotMask; mPositions[slot] != nullptr;
         slot = (slot + 1) & kSlotMask) {
        if (mHashes[slot] == hash && holdsText(list.GetAt(mPositions[slot]), text, length)) {
            return mPositions[slot];
        }
    }
    return nullptr;
}

void CTextIndex::insert(POSITION position, std::uint32_t hash) {
    std::size_t slot = hash & kSlotMask;
    while (mPositions[slot] != nullptr) {
        slot = (slot + 1) & kSlotMask;
    }
    mPositions[slot] = position;
    mHashes[slot] = hash;
}

// The slots after the emptied one move back where their probe would pass it, so that no
// probe ever stops at a gap before the node it looks for.
void CTextIndex::remove(POSITION position, std::uint32_t hash) {
    std::size_t gap = hash & kSlotMask;
    while (mPositions[gap] != position) {
        if (mPositions[gap] == nullptr) {
            return;
        }
        gap = (gap + 1) & kSlotMask;
    }
    for (std::size_t next = (gap + 1) & kSlotMask; mPositions[next] != nullptr;
         next = (next + 1) & kSlotMask) {
        std::size_t home = mHashes[next] & kSlotMask;
        // Whether home lies cyclically in (gap, next]: then the slot's probe does not
        // pass the gap, and it stays.
        bool staysPut = gap <= next ? (gap < home && home <= next) : (gap < home || home <= next);
        if (!staysPut) {
            mPositions[gap] = mPositions[next];
            mHashes[gap] = mHashes[next];
            gap = next;
        }
    }
    mPositions[gap] = nullptr;
}
