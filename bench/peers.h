// The designs measured side by side, each recording texts under the same rules: distinct
// texts, most recent first, at most a capacity, the excluded texts never. Torvel's recorder
// is the product; the others are peers to measure it against:
// - GNU Readline's history as bash keeps it with erasedups, stifled at the capacity;
// - a contiguous array scanned once, the most recent text at its end;
// - a linked list with a hash index on the texts;
// - the floor: an intrusive doubly linked list, each node its text, under the recorder's
//   keyed hash inlined, one allocation a new text and a move to the head by relinking.
// Each tells its texts most recent first, so that a run can check that all of them agree,
// and can forget its newest text, so that a history below its capacity can be given one
// new text after another and stay the same size.
#pragma once

#include <readline/history.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "history/historyRecorder.h"

namespace bench {

constexpr std::size_t kCapacity = 1000;

class TorvelPeer {
  public:
    static constexpr const char* kName = "torvel";
    void record(const char* text) { mRecorder.addEntry(text); }
    // Changes the list behind the recorder, as the picker does, so the recorder's next
    // recording would rebuild its index: the head, recorded again, has it done here,
    // outside the time measured.
    void forgetNewest() {
        CStringList& entries = mRecorder.entries();
        entries.RemoveAt(entries.GetHeadPosition());
        if (!entries.IsEmpty()) {
            mRecorder.addEntry(entries.GetHead());
        }
    }
    // A (torvel) round whose picker removes nothing: the list lent and given back.
    void recall() { mRecorder.lendEntries(); }
    // A picker's removal: the list lent, and the text at the place (from the head) removed;
    // the text removed.
    std::string removeLent(int place) { return removeAt(mRecorder.lendEntries(), place); }
    // The list handed out to code that may change it in any way, and given back unchanged.
    void handOut() { mRecorder.entries(); }
    // The list handed out, and the text at the place removed by the code it went to.
    std::string removeHandedOut(int place) { return removeAt(mRecorder.entries(), place); }
    CStringList& entries() { return mRecorder.entries(); }
    CHistoryRecorder& recorder() { return mRecorder; }
    std::vector<std::string> texts() {
        std::vector<std::string> result;
        CStringList& entries = mRecorder.entries();
        for (POSITION position = entries.GetHeadPosition(); position != nullptr;) {
            result.emplace_back(static_cast<LPCTSTR>(entries.GetNext(position)));
        }
        return result;
    }

  private:
    static std::string removeAt(CStringList& entries, int place) {
        POSITION position = entries.FindIndex(place);
        std::string text = static_cast<LPCTSTR>(entries.GetAt(position));
        entries.RemoveAt(position);
        return text;
    }

    CHistoryRecorder mRecorder;
};

// Readline keeps one history per process, so there is one of these at a time.
class ReadlinePeer {
  public:
    static constexpr const char* kName = "readline";
    ReadlinePeer() {
        clear_history();
        stifle_history(static_cast<int>(kCapacity));
    }
    ~ReadlinePeer() {
        clear_history();
        unstifle_history();
    }
    ReadlinePeer(const ReadlinePeer&) = delete;
    ReadlinePeer& operator=(const ReadlinePeer&) = delete;

    // bash's erasedups: every earlier entry equal to the line goes, found by a walk from the
    // most recent entry to the oldest, then the line is added.
    void record(const char* text) {
        if (isExcludedText(text)) {
            return;
        }
        using_history();
        while (HIST_ENTRY* entry = previous_history()) {
            if (entry->line[0] == text[0] && std::strcmp(entry->line, text) == 0) {
                HIST_ENTRY* removed = remove_history(where_history());
                if (removed != nullptr) {
                    free_history_entry(removed);
                }
            }
        }
        using_history();
        add_history(text);
    }
    void forgetNewest() { free_history_entry(remove_history(history_length - 1)); }
    // Readline's history needs nothing for a recall, nor when other code has had it.
    void recall() {}
    void handOut() {}
    std::string removeHandedOut(int place) { return removeLent(place); }
    std::string removeLent(int place) {
        HIST_ENTRY* removed = remove_history(history_length - 1 - place);
        std::string text = removed->line;
        free_history_entry(removed);
        return text;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> result;
        HIST_ENTRY** entries = history_list();
        for (int i = history_length - 1; entries != nullptr && i >= 0; --i) {
            result.emplace_back(entries[i]->line);
        }
        return result;
    }
};

// One block of entries, each its length and its own copy of the text, the most recent at
// the end; one pass from the end, then a move of the entries after the place found.
class ContiguousArrayPeer {
  public:
    static constexpr const char* kName = "array";
    ContiguousArrayPeer() { mEntries.reserve(kCapacity); }
    ~ContiguousArrayPeer() {
        for (Entry& entry : mEntries) {
            std::free(entry.text);
        }
    }
    ContiguousArrayPeer(const ContiguousArrayPeer&) = delete;
    ContiguousArrayPeer& operator=(const ContiguousArrayPeer&) = delete;

    void record(const char* text) {
        if (isExcludedText(text)) {
            return;
        }
        std::size_t length = std::strlen(text);
        std::size_t count = mEntries.size();
        for (std::size_t i = count; i-- > 0;) {
            Entry& entry = mEntries[i];
            if (entry.length == length && std::memcmp(entry.text, text, length) == 0) {
                Entry found = entry;
                std::memmove(&mEntries[i], &mEntries[i + 1], (count - 1 - i) * sizeof(Entry));
                mEntries[count - 1] = found;
                return;
            }
        }
        auto* copy = static_cast<char*>(std::malloc(length + 1));
        std::memcpy(copy, text, length + 1);
        if (count == kCapacity) {
            std::free(mEntries[0].text);
            std::memmove(&mEntries[0], &mEntries[1], (count - 1) * sizeof(Entry));
            mEntries[count - 1] = Entry{length, copy};
        } else {
            mEntries.push_back(Entry{length, copy});
        }
    }
    void forgetNewest() {
        std::free(mEntries.back().text);
        mEntries.pop_back();
    }
    std::vector<std::string> texts() {
        std::vector<std::string> result;
        for (std::size_t i = mEntries.size(); i-- > 0;) {
            result.emplace_back(mEntries[i].text, mEntries[i].length);
        }
        return result;
    }

  private:
    struct Entry {
        std::size_t length;
        char* text;
    };
    std::vector<Entry> mEntries;
};

// A list, most recent first, and a hash table from each text to its node: no pass at all.
class HashedListPeer {
  public:
    static constexpr const char* kName = "hashed_list";
    HashedListPeer() { mIndex.reserve(kCapacity + 1); }

    void record(const char* text) {
        if (isExcludedText(text)) {
            return;
        }
        auto found = mIndex.find(std::string_view(text));
        if (found != mIndex.end()) {
            mList.splice(mList.begin(), mList, found->second);
            return;
        }
        mList.emplace_front(text);
        mIndex.emplace(mList.front(), mList.begin());
        if (mList.size() > kCapacity) {
            mIndex.erase(mList.back());
            mList.pop_back();
        }
    }
    void forgetNewest() {
        mIndex.erase(mList.front());
        mList.pop_front();
    }
    std::vector<std::string> texts() { return {mList.begin(), mList.end()}; }

  private:
    std::list<std::string> mList;
    std::unordered_map<std::string_view, std::list<std::string>::iterator> mIndex;
};

// The floor of the recorder's design: what a list with an index cannot go below. Each node
// is one allocation holding its links, its text's hash, length and slot, and the text; an
// open table of 2048 slots (the hash and the node) under the recorder's keyed hash, probed
// linearly, emptied by backward shift; a move to the head relinks the node, a new text is
// one malloc, the oldest is freed from the tail by the slot its node tells.
class FloorPeer {
  public:
    static constexpr const char* kName = "floor";
    FloorPeer() : mSlots(kSlots) {}
    ~FloorPeer() {
        while (mHead != nullptr) {
            Node* next = mHead->next;
            std::free(mHead);
            mHead = next;
        }
    }
    FloorPeer(const FloorPeer&) = delete;
    FloorPeer& operator=(const FloorPeer&) = delete;

    void record(const char* text) {
        const std::size_t length = std::strlen(text);
        if (isExcludedText(text)) {
            return;
        }
        const std::uint32_t hash = textIndex::keyedHash(kKey, text, length);
        std::size_t slot = hash & kMask;
        for (; mSlots[slot].node != nullptr; slot = (slot + 1) & kMask) {
            Node* node = mSlots[slot].node;
            if (mSlots[slot].hash == hash && node->length == length &&
                std::memcmp(node->text(), text, length) == 0) {
                if (node != mHead) {
                    unlink(node);
                    linkAtHead(node);
                }
                return;
            }
        }
        auto* node = static_cast<Node*>(std::malloc(sizeof(Node) + length + 1));
        node->hash = hash;
        node->length = static_cast<std::uint32_t>(length);
        node->slot = static_cast<std::uint32_t>(slot);
        std::memcpy(node->text(), text, length + 1);
        mSlots[slot] = Slot{hash, node};
        linkAtHead(node);
        if (++mCount > kCapacity) {
            forget(mTail);
        }
    }
    void forgetNewest() { forget(mHead); }
    std::vector<std::string> texts() {
        std::vector<std::string> result;
        for (Node* node = mHead; node != nullptr; node = node->next) {
            result.emplace_back(node->text(), node->length);
        }
        return result;
    }

  private:
    struct Node {
        Node* previous;
        Node* next;
        std::uint32_t hash;
        std::uint32_t length;
        std::uint32_t slot;
        // The text follows the node in its block.
        char* text() { return reinterpret_cast<char*>(this + 1); }
    };
    struct Slot {
        std::uint32_t hash;
        Node* node;
    };
    static constexpr std::size_t kSlots = 2048;
    static constexpr std::size_t kMask = kSlots - 1;
    static constexpr TextKey kKey{0x243f6a8885a308d3ULL, 0x13198a2e03707344ULL};

    void linkAtHead(Node* node) {
        node->previous = nullptr;
        node->next = mHead;
        if (mHead != nullptr) {
            mHead->previous = node;
        } else {
            mTail = node;
        }
        mHead = node;
    }
    void unlink(Node* node) {
        (node->previous != nullptr ? node->previous->next : mHead) = node->next;
        (node->next != nullptr ? node->next->previous : mTail) = node->previous;
    }
    void forget(Node* node) {
        unlink(node);
        std::size_t gap = node->slot;
        for (std::size_t next = (gap + 1) & kMask; mSlots[next].node != nullptr;
             next = (next + 1) & kMask) {
            std::size_t home = mSlots[next].hash & kMask;
            bool staysPut =
                gap <= next ? (gap < home && home <= next) : (gap < home || home <= next);
            if (!staysPut) {
                mSlots[gap] = mSlots[next];
                mSlots[gap].node->slot = static_cast<std::uint32_t>(gap);
                gap = next;
            }
        }
        mSlots[gap] = Slot{0, nullptr};
        std::free(node);
        --mCount;
    }

    std::vector<Slot> mSlots;
    Node* mHead = nullptr;
    Node* mTail = nullptr;
    std::size_t mCount = 0;
};

}  // namespace bench
