// The recorder's side index: which node of the history holds a text, found without a walk
// over the list. How it works is told at the top of historyIndex.cpp.
#pragma once

#include <afxcoll.h>

#include <cstddef>
#include <cstdint>

// Whether the entry holds exactly the given bytes: its length first, then its bytes.
bool holdsText(const CString& entry, const char* text, std::size_t length);
// The first node from the head of list whose text holds exactly the given bytes; none when
// there is no such node. One pass over the list, for when the index cannot answer.
POSITION findByWalk(const CStringList& list, const char* text, std::size_t length);

// An open table of the list's nodes under a keyed hash of their texts, with the nodes'
// order beside it. It holds what its owner tells it: every node added at the head and every
// node removed; when other code has had the list, the owner says how far that code may have
// changed it, and the index brings itself up to the list before it is asked again.
class CTextIndex {
  public:
    // The secret that the hash is keyed with.
    struct Key {
        std::uint64_t first;
        std::uint64_t second;
    };

    // Keyed with what no text can know: see historyIndex.cpp. When the table cannot be
    // allocated the index never answers, and its owner walks the list instead.
    CTextIndex();
    // Keyed as given, so that texts whose hashes meet can be made knowing the key.
    explicit CTextIndex(Key key);
    ~CTextIndex();

    // The hash under which the index keeps a text of the given length.
    std::uint32_t hashOf(const char* text, std::size_t length) const;
    // The slot at which a probe for that hash starts.
    static std::size_t homeSlot(std::uint32_t hash);
    // How many slots from its home a probe looks at before the index gives up on a text.
    static constexpr std::size_t kProbeLimit = 32;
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
    bool prepare(const CStringList& list);

    // The node of list whose text holds exactly the given bytes, every hit confirmed by
    // its length and bytes; none when the index holds no such text. Only after prepare
    // said yes.
    POSITION find(const CStringList& list, const char* text, std::size_t length,
                  std::uint32_t hash) const;
    // The node just added at the head of the list, under the hash of its text. When no
    // slot within the probe limit is free the index stops answering until it is rebuilt.
    void addHead(POSITION position, std::uint32_t hash);
    // Takes out the node, which holds a text of that hash, before the list removes it.
    void remove(POSITION position, std::uint32_t hash);
    // Takes out the list's tail node, before the list removes it.
    void removeTail(POSITION position);

  private:
    struct Record;

    // Empties every slot and forgets every record.
    void clear();
    // The same, where the table is known to hold only the records linked from the head.
    void emptySlots();
    void forgetRecords();
    void rebuild(const CStringList& list);
    bool place(const CStringList& list, std::uint16_t record);
    void unlink(std::uint16_t record);
    void takeOut(std::uint16_t record);
    bool prune(const CStringList& list);
    void stopAnswering();

    enum class State { kCurrent, kPruned, kStale };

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
