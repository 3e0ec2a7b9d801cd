// The recorder's side index: which node of the history holds a text, found without a walk
// over the list. How it works is told at the top of historyIndex.cpp. What a recording runs
// (the hash, the probe, and the index's bookkeeping of a new head) is inline here, so that
// the recorder's addEntry is one path without a call.
#pragma once

#include <afxcoll.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

// Inline even where the compiler would weigh a call cheaper.
#if defined(__GNUC__)
#define TORVEL_INLINE __attribute__((always_inline)) inline
#else
#define TORVEL_INLINE inline
#endif

// The secret that the index's hash is keyed with.
struct TextKey {
    std::uint64_t first;
    std::uint64_t second;
};

namespace textIndex {

template <typename Word>
TORVEL_INLINE Word wordAt(const char* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Whether two texts of the given length hold the same bytes. Whole words are compared, the
// last one overlapping the one before, so that no byte past either text is read; this
// runs inline where a call of a library comparison would cost more than the comparison.
TORVEL_INLINE bool sameBytes(const char* left, const char* right, std::size_t length) {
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

// The 128-bit product of a and b, its halves folded together.
TORVEL_INLINE std::uint64_t foldedProduct(std::uint64_t a, std::uint64_t b) {
#ifdef __SIZEOF_INT128__
    __extension__ typedef unsigned __int128 Wide;
    Wide product = static_cast<Wide>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
#else
    // A 32-bit machine: the four partial products of the halves.
    std::uint64_t aLow = a & 0xffffffffu;
    std::uint64_t aHigh = a >> 32;
    std::uint64_t bLow = b & 0xffffffffu;
    std::uint64_t bHigh = b >> 32;
    std::uint64_t lowLow = aLow * bLow;
    std::uint64_t lowHigh = aLow * bHigh;
    std::uint64_t highLow = aHigh * bLow;
    std::uint64_t highHigh = aHigh * bHigh;
    std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xffffffffu) + (highLow & 0xffffffffu);
    std::uint64_t low = (lowLow & 0xffffffffu) | middle << 32;
    std::uint64_t high = highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
    return low ^ high;
#endif
}

// The hash of a text under a key, inline in the recording and where the whole list is hashed
// at once.
TORVEL_INLINE std::uint32_t keyedHash(const TextKey& key, const char* text, std::size_t length) {
    std::uint64_t hash = key.first ^ (static_cast<std::uint64_t>(length) * 0x9e3779b97f4a7c15ULL);
    std::uint64_t first;
    std::uint64_t second;
    if (length > 16) {
        std::size_t last = length - 16;
        for (std::size_t at = 0; at < last; at += 16) {
            hash = foldedProduct(wordAt<std::uint64_t>(text + at) ^ key.second,
                                 wordAt<std::uint64_t>(text + at + 8) ^ hash);
        }
        first = wordAt<std::uint64_t>(text + last);
        second = wordAt<std::uint64_t>(text + last + 8);
    } else if (length >= 8) {
        first = wordAt<std::uint64_t>(text);
        second = wordAt<std::uint64_t>(text + length - 8);
    } else if (length >= 4) {
        first = wordAt<std::uint32_t>(text);
        second = wordAt<std::uint32_t>(text + length - 4);
    } else {
        // Up to three bytes: the first, the middle and the last are all of them.
        first = length == 0
                    ? 0
                    : static_cast<unsigned char>(text[0]) |
                          static_cast<unsigned>(static_cast<unsigned char>(text[length / 2])) << 8 |
                          static_cast<unsigned>(static_cast<unsigned char>(text[length - 1])) << 16;
        second = 0;
    }
    hash = foldedProduct(first ^ key.second, second ^ hash);
    hash = foldedProduct(hash ^ 0xa0761d6478bd642fULL, key.first ^ 0xe7037ed1a0b428dbULL);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

}  // namespace textIndex

// Whether the entry holds exactly the given bytes: its length first, then its bytes.
TORVEL_INLINE bool holdsText(const CString& entry, const char* text, std::size_t length) {
    return static_cast<std::size_t>(entry.GetLength()) == length &&
           textIndex::sameBytes(entry, text, length);
}
// The first node from the head of list whose text holds exactly the given bytes; none when
// there is no such node. One pass over the list, for when the index cannot answer.
POSITION findByWalk(const CStringList& list, const char* text, std::size_t length);

// An open table of the list's nodes under a keyed hash of their texts, with the nodes'
// order beside it. It holds what its owner tells it: every node added at the head, moved
// to it, and removed; when other code has had the list, the owner says how far that code
// may have changed it, and the index brings itself up to the list before it is asked again.
class CTextIndex {
  public:
    using Key = TextKey;

    static constexpr std::size_t kSlots = 2048;
    static constexpr std::size_t kSlotMask = kSlots - 1;
    // The history's capacity and the one node more that a recording holds for a moment.
    static constexpr std::uint16_t kRecords = 1024;
    static constexpr std::uint16_t kNone = 0xffff;
    // How many slots from its home a probe looks at before the index gives up on a text.
    static constexpr std::size_t kProbeLimit = 32;

    // What one probe for a text found: the text's hash; the node that holds the text, or
    // none; and the slot of that node's record or, for a text not held, the first free slot
    // from the text's home, which is where the text goes (kSlots when none is free within
    // the probe limit).
    struct Probe {
        std::uint32_t hash;
        std::size_t slot;
        POSITION found;
    };

    // Keyed with what no text can know: see historyIndex.cpp. When the table cannot be
    // allocated the index never answers, and its owner walks the list instead.
    CTextIndex();
    // Keyed as given, so that texts whose hashes meet can be made knowing the key.
    explicit CTextIndex(Key key);
    ~CTextIndex();

    // The hash under which the index keeps a text of the given length.
    std::uint32_t hashOf(const char* text, std::size_t length) const {
        return textIndex::keyedHash(mKey, text, length);
    }
    // The slot at which a probe for that hash starts.
    static std::size_t homeSlot(std::uint32_t hash) { return hash & kSlotMask; }
    // How many of the list's nodes the index holds now: one for each node of the list
    // while the index answers, so that a node the list let go of is never kept.
    int size() const { return mCount; }

    // Other code may have changed the list in any way: the whole list is indexed anew
    // before the index is asked again.
    void listChanged();
    // Other code may have removed nodes from the list and done nothing else: the index
    // takes out the nodes that are gone before it is asked again, and keeps the rest.
    void listPruned();
    // Brings the index up to the list after listChanged or listPruned, and says whether it
    // can be asked now: false while the table is missing, and for a while after the texts
    // could not all be placed within the probe limit, when the owner walks the list.
    bool prepare(const CStringList& list) { return mState == State::kCurrent || catchUp(list); }

    // The one probe of a recording: the text's hash and where the text is or would go,
    // every hit confirmed by its length and bytes. Only after prepare said yes.
    TORVEL_INLINE Probe probe(const CStringList& list, const char* text, std::size_t length) const;
    // The node of list that holds the text, or none: the probe's find alone.
    POSITION find(const CStringList& list, const char* text, std::size_t length) const {
        return probe(list, text, length).found;
    }
    // The node just added at the head of the list for a text that the probe did not find,
    // put in the slot that the probe ended at. When there was none within the probe limit,
    // or no record is left, the index stops answering until it is rebuilt.
    TORVEL_INLINE void addHead(const Probe& probe, POSITION position);
    // The text that the probe found has a new node at the head of the list, which shares
    // its text: the record moves to that node and to the head of the records, in its slot.
    TORVEL_INLINE void moveToHead(const Probe& probe, POSITION position);
    // Takes out the list's tail node, before the list removes it: the record tells its slot.
    void removeTail(POSITION position);

  private:
    struct Record {
        POSITION position;
        // The record's slot; while a rebuild places the records, the hash of its text.
        std::uint32_t slot;
        std::uint16_t previous;  // towards the head
        std::uint16_t next;      // towards the tail
    };
    enum class State { kCurrent, kPruned, kStale };

    bool catchUp(const CStringList& list);
    // Empties every slot and forgets every record.
    void clear();
    // The same, where the table is known to hold only the records linked from the head.
    void emptySlots();
    void forgetRecords();
    void rebuild(const CStringList& list);
    bool place(const CStringList& list, std::uint16_t record);
    void unlink(std::uint16_t record);
    // Unlinks the record and puts it on the free list.
    void release(std::uint16_t record);
    void linkAtHead(std::uint16_t record);
    void takeOut(std::uint16_t record);
    bool prune(const CStringList& list);
    void stopAnswering();

    Key mKey;
    std::uint32_t* mSlotHashes;   // the hash of each slot's text
    std::uint16_t* mSlotRecords;  // one more than the slot's record; 0 in an empty slot
    Record* mRecords;             // one per indexed node, linked in the list's order
    std::uint16_t mHead;          // the record of the list's head, or kNone
    std::uint16_t mTail;
    std::uint16_t mFree;    // records taken out, linked through their next
    std::uint16_t mUnused;  // records never yet used start here
    int mCount;
    State mState;
    // Recordings left before a stale index tries to rebuild again.
    int mWait;

    CTextIndex(const CTextIndex&) = delete;
    CTextIndex& operator=(const CTextIndex&) = delete;
};

TORVEL_INLINE CTextIndex::Probe CTextIndex::probe(const CStringList& list, const char* text,
                                                  std::size_t length) const {
    const std::uint32_t hash = hashOf(text, length);
    std::size_t slot = homeSlot(hash);
    for (std::size_t probe = 0; probe < kProbeLimit; ++probe) {
        std::uint16_t held = mSlotRecords[slot];
        if (held == 0) {
            return {hash, slot, nullptr};
        }
        if (mSlotHashes[slot] == hash) {
            POSITION position = mRecords[held - 1].position;
            if (holdsText(list.GetAt(position), text, length)) {
                return {hash, slot, position};
            }
        }
        slot = (slot + 1) & kSlotMask;
    }
    return {hash, kSlots, nullptr};
}

TORVEL_INLINE void CTextIndex::addHead(const Probe& probe, POSITION position) {
    std::uint16_t record = mFree;
    if (mState != State::kCurrent || probe.slot == kSlots ||
        (record == kNone && mUnused == kRecords)) {
        stopAnswering();
        return;
    }
    if (record != kNone) {
        mFree = mRecords[record].next;
    } else {
        record = mUnused++;
    }
    mSlotHashes[probe.slot] = probe.hash;
    mSlotRecords[probe.slot] = static_cast<std::uint16_t>(record + 1);
    mRecords[record].position = position;
    mRecords[record].slot = static_cast<std::uint32_t>(probe.slot);
    linkAtHead(record);
    ++mCount;
}

TORVEL_INLINE void CTextIndex::moveToHead(const Probe& probe, POSITION position) {
    std::uint16_t record = static_cast<std::uint16_t>(mSlotRecords[probe.slot] - 1);
    mRecords[record].position = position;
    if (record != mHead) {
        unlink(record);
        linkAtHead(record);
    }
}

TORVEL_INLINE void CTextIndex::unlink(std::uint16_t record) {
    Record& gone = mRecords[record];
    if (gone.previous != kNone) {
        mRecords[gone.previous].next = gone.next;
    } else {
        mHead = gone.next;
    }
    if (gone.next != kNone) {
        mRecords[gone.next].previous = gone.previous;
    } else {
        mTail = gone.previous;
    }
}

TORVEL_INLINE void CTextIndex::linkAtHead(std::uint16_t record) {
    mRecords[record].previous = kNone;
    mRecords[record].next = mHead;
    if (mHead != kNone) {
        mRecords[mHead].previous = record;
    } else {
        mTail = record;
    }
    mHead = record;
}

TORVEL_INLINE void CTextIndex::removeTail(POSITION position) {
    if (mState != State::kCurrent) {
        return;
    }
    if (mTail == kNone || mRecords[mTail].position != position) {
        // A tail that the records do not end with: the list was changed behind the index.
        stopAnswering();
        return;
    }
    takeOut(mTail);
}

TORVEL_INLINE void CTextIndex::release(std::uint16_t record) {
    unlink(record);
    mRecords[record].next = mFree;
    mFree = record;
    --mCount;
}

TORVEL_INLINE void CTextIndex::takeOut(std::uint16_t record) {
    std::size_t gap = mRecords[record].slot;
    release(record);
    for (std::size_t next = (gap + 1) & kSlotMask; mSlotRecords[next] != 0;
         next = (next + 1) & kSlotMask) {
        std::size_t home = homeSlot(mSlotHashes[next]);
        // Whether home lies cyclically in (gap, next]: then the slot's probe does not
        // pass the gap, and it stays.
        bool staysPut = gap <= next ? (gap < home && home <= next) : (gap < home || home <= next);
        if (!staysPut) {
            mSlotHashes[gap] = mSlotHashes[next];
            mSlotRecords[gap] = mSlotRecords[next];
            mRecords[mSlotRecords[next] - 1].slot = static_cast<std::uint32_t>(gap);
            gap = next;
        }
    }
    mSlotRecords[gap] = 0;
}
