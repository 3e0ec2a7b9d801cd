// The recorder's side index: an open hash table from each text of the history to the list
// node that holds it, so that recording a text finds its earlier place without a walk over
// the list, and no sequence of texts makes it cost more than that walk.
//
// Slots. 2048 slots, twice the history's capacity rounded to a power of two, so the table
// is never more than half full. A slot holds the 32-bit hash of its text and the number of
// a record; the record holds the node's position, the record's slot and the links to the
// records of the nodes before and after it in the list. The slots are what a lookup reads;
// the records keep the list's order, which is how the index knows which slot the tail's
// text is in and which nodes other code removed; a removal that the backward shift moves
// tells the moved record its new slot. Slots, records and all live in one block allocated with the
// index; nothing is allocated later, so a failed allocation in the list never leaves the
// index behind it, and without that block the owner walks the list.
//
// Probing. Linear, from the slot that the hash's low bits name, at most kProbeLimit slots.
// A hit is a slot of equal hash whose node holds the same length and bytes; an empty slot,
// or the limit, ends a miss. Every text sits within the limit of its home slot, so a miss
// that stops at the limit is a true miss. A recording probes once (historyIndex.h, inline
// in the recorder): a hit names the slot whose record moves to the new head, which shares
// the earlier node's text, without leaving its slot; a miss names the empty slot where the
// new text goes; the oldest text, dropped from a full history, goes from the slot that its
// record tells.
//
// Removal. Backward shift: the slots after the emptied one move back where their probe
// would pass the gap, so no probe ever stops at a gap before the text it looks for, no
// tombstones build up, and no text moves further from its home than it was.
//
// The fallback. A text that finds no free slot within the limit of its home is not placed:
// the index stops answering, the owner walks the list for that recording, and the index is
// rebuilt, with a new key, at the next one. If a rebuild fails, the texts collide whatever
// the key, and the index waits 1000 recordings, walking the list each time, before it
// tries again: a recording never costs more than a walk, and rebuilds are
// spread so thin that they add less than one text's hash to each.
//
// The key. Texts come from users and files, so the hash is keyed per index with a secret
// that no text can aim at: the addresses of the index itself, of its block on the heap,
// of the stack and of this code, and a count of the keys made in this process, mixed by a
// 64-bit finaliser. The module may call no clock and no source of randomness of the C
// library, and these addresses are what it has that no one outside the process sees. They
// are a secret only as far as address-space randomisation moves them: with it on, each run
// has its own keys; with it off (setarch -R, a system or a loader that does not randomise),
// a process that does the same things gets the same first key at every run, and since the
// later keys of a process mix the same addresses with the count, they follow from the
// first. Texts crafted against such a key cost what the fallback costs, never more. The hash mixes
// the text 16 bytes at a time with the key through a 64 by 64 bit multiply folded to 64 bits, the
// length first and a keyed finaliser last; every step depends on the key, so texts that share a
// hash under one key are as good as random under another.
//
// When it is rebuilt, when it is kept. The owner tells the index of every node it adds at
// the head, moves there and removes, so while only the owner changes the list the index is
// current and never rebuilt. When the owner hands the list to code that may change it in
// any way (listChanged), the next recording indexes the whole list anew: one pass along
// the list that hashes each text as it goes and sets the records in the list's order, then
// one probe per text, which finds whether the text is held already as it finds the text's
// slot; a text that the list holds twice is kept under its first node from the head, as a
// walk would find it, and the other node is left out. A list longer than the records can
// hold is not indexed; the owner walks it. The hash and the probe are inline in the
// rebuild: a call per text would cost about as much as the rest of it. A rebuild first
// empties the slots of the records it had, each from the slot its record tells, when they
// are few, and the whole table when they are many: on a short list, clearing the table
// would cost more than indexing it. When the owner lends
// the list to code that may only remove texts, as the picker may (listPruned), the next
// recording keeps the index if the list comes back with its count, head and tail as they
// went, and otherwise walks the list beside the records, which are in the list's order:
// each record whose node is not the list's next one was removed and is taken out. The walk
// compares positions alone and reads no text. A node that the records do not hold in that order,
// or a list longer than it went, means the list was changed some other way, and the index
// is rebuilt.
#include "history/historyIndex.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kRetryWait = 1000;
// Up to this many records, a rebuild empties the slots of the records it had one by one;
// beyond, it clears the whole table.
constexpr int kSweepLimit = 64;

// SplitMix64's finaliser: every bit of the result depends on every bit of the value.
std::uint64_t finalise(std::uint64_t value) {
    value ^= value >> 30;
    value *= 0xbf58476d1ce4e5b9ULL;
    value ^= value >> 27;
    value *= 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

std::uint64_t addressOf(const void* address) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
}

// Keys made in this process, so that two indexes at one address still differ.
std::uint64_t gKeysMade = 0;

CTextIndex::Key newKey(const void* index, const void* block) {
    const char onStack = 0;
    std::uint64_t seed = finalise(addressOf(index) ^ finalise(addressOf(block)));
    seed = finalise(seed ^ addressOf(&onStack));
    seed = finalise(seed ^ addressOf(reinterpret_cast<const void*>(&newKey)));
    seed = finalise(seed ^ ++gKeysMade);
    return {seed, finalise(seed ^ 0x9e3779b97f4a7c15ULL)};
}

}  // namespace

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

CTextIndex::CTextIndex() : CTextIndex(Key{0, 0}) {
    mKey = newKey(this, mSlotHashes);
}

CTextIndex::CTextIndex(Key key)
    : mKey(key),
      mSlotHashes(nullptr),
      mSlotRecords(nullptr),
      mRecords(nullptr),
      mHead(kNone),
      mTail(kNone),
      mFree(kNone),
      mUnused(0),
      mCount(0),
      mState(State::kStale),
      mWait(0) {
    // Records first, for their alignment, then the slots' hashes and record numbers.
    void* block = std::malloc(kRecords * sizeof(Record) +
                              kSlots * (sizeof(std::uint32_t) + sizeof(std::uint16_t)));
    if (block == nullptr) {
        return;
    }
    mRecords = static_cast<Record*>(block);
    mSlotHashes = reinterpret_cast<std::uint32_t*>(mRecords + kRecords);
    mSlotRecords = reinterpret_cast<std::uint16_t*>(mSlotHashes + kSlots);
    // A new index is that of an empty list.
    clear();
    mState = State::kCurrent;
}

CTextIndex::~CTextIndex() {
    std::free(mRecords);
}

void CTextIndex::listChanged() {
    if (mRecords != nullptr) {
        mState = State::kStale;
        mWait = 0;
    }
}

void CTextIndex::listPruned() {
    if (mState == State::kCurrent) {
        mState = State::kPruned;
    }
}

bool CTextIndex::catchUp(const CStringList& list) {
    switch (mState) {
        case State::kCurrent:
            return true;
        case State::kPruned:
            if (list.GetCount() == mCount &&
                (mCount == 0 || (list.GetHeadPosition() == mRecords[mHead].position &&
                                 list.GetTailPosition() == mRecords[mTail].position))) {
                mState = State::kCurrent;
                return true;
            }
            if (list.GetCount() < mCount && prune(list)) {
                mState = State::kCurrent;
                return true;
            }
            rebuild(list);
            break;
        case State::kStale:
            if (mRecords == nullptr) {
                return false;
            }
            if (mWait > 0) {
                --mWait;
                return false;
            }
            rebuild(list);
            if (mState != State::kCurrent) {
                // The texts collide under this key as well: the next try, under yet another
                // key, waits.
                mWait = kRetryWait;
            }
            break;
    }
    return mState == State::kCurrent;
}

void CTextIndex::clear() {
    std::memset(mSlotRecords, 0, kSlots * sizeof(std::uint16_t));
    forgetRecords();
}

void CTextIndex::emptySlots() {
    if (mCount > kSweepLimit) {
        clear();
        return;
    }
    // Each record tells its slot.
    for (std::uint16_t record = mHead; record != kNone; record = mRecords[record].next) {
        mSlotRecords[mRecords[record].slot] = 0;
    }
    forgetRecords();
}

void CTextIndex::forgetRecords() {
    mHead = kNone;
    mTail = kNone;
    mFree = kNone;
    mUnused = 0;
    mCount = 0;
}

void CTextIndex::stopAnswering() {
    mState = State::kStale;
    mWait = 0;
    mKey = newKey(this, mRecords);
}

// Puts a record of the rebuilt list in its slot, with one probe that also finds whether the
// text is held already, by a node nearer the head: the record is then taken out, as a walk
// finds the node nearer the head. While rebuilding no slot is emptied, so a text held
// already lies before the first empty slot. False when no slot within the probe limit is
// free.
TORVEL_INLINE bool CTextIndex::place(const CStringList& list, std::uint16_t record) {
    const std::uint32_t hash = mRecords[record].slot;
    std::size_t slot = homeSlot(hash);
    for (std::size_t probe = 0; mSlotRecords[slot] != 0; ++probe) {
        if (mSlotHashes[slot] == hash) {
            const CString& text = list.GetAt(mRecords[record].position);
            const CString& held = list.GetAt(mRecords[mSlotRecords[slot] - 1].position);
            if (holdsText(held, text, static_cast<std::size_t>(text.GetLength()))) {
                release(record);
                return true;
            }
        }
        if (probe + 1 == kProbeLimit) {
            return false;
        }
        slot = (slot + 1) & kSlotMask;
    }
    mSlotHashes[slot] = hash;
    mSlotRecords[slot] = static_cast<std::uint16_t>(record + 1);
    mRecords[record].slot = static_cast<std::uint32_t>(slot);
    return true;
}

void CTextIndex::rebuild(const CStringList& list) {
    emptySlots();
    mState = State::kCurrent;
    if (list.GetCount() > kRecords) {
        stopAnswering();
        return;
    }
    // Two passes: along the list's links, the records in the list's order with their texts'
    // hashes, which the processor works out while it waits for each next node; then the
    // slots, from the head, whose probes branch on what they find and are kept out of that
    // walk.
    std::uint16_t count = 0;
    for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
        Record& record = mRecords[count];
        record.position = position;
        const CString& text = list.GetNext(position);
        record.slot = textIndex::keyedHash(mKey, text, static_cast<std::size_t>(text.GetLength()));
        record.previous = static_cast<std::uint16_t>(count - 1);
        record.next = static_cast<std::uint16_t>(count + 1);
        ++count;
    }
    if (count == 0) {
        return;
    }
    mRecords[0].previous = kNone;
    mRecords[count - 1].next = kNone;
    mHead = 0;
    mTail = static_cast<std::uint16_t>(count - 1);
    mUnused = count;
    mCount = count;
    for (std::uint16_t record = 0; record < count; ++record) {
        if (!place(list, record)) {
            // The records after this one hold hashes, not slots: the whole table goes.
            clear();
            stopAnswering();
            return;
        }
    }
}

// Takes out the records whose nodes the list no longer holds, walking the list beside the
// records. False when the list holds a node that the records do not have in that order.
bool CTextIndex::prune(const CStringList& list) {
    std::uint16_t record = mHead;
    for (POSITION position = list.GetHeadPosition(); position != nullptr; list.GetNext(position)) {
        while (record != kNone && mRecords[record].position != position) {
            std::uint16_t next = mRecords[record].next;
            takeOut(record);
            record = next;
        }
        if (record == kNone) {
            return false;
        }
        record = mRecords[record].next;
    }
    // The records left after the list's tail are of its oldest nodes, removed.
    for (std::uint16_t gone = record; gone != kNone;) {
        std::uint16_t following = mRecords[gone].next;
        takeOut(gone);
        gone = following;
    }
    return true;
}
