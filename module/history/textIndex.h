// An index from each text of a history list to its node, so that a text is found in the
// list without a pass over it.
#pragma once

#include <afxcoll.h>

#include <cstddef>
#include <cstdint>

// Whether the entry holds exactly the given bytes: its length first, then its bytes.
bool holdsText(const CString& entry, const char* text, std::size_t length);
// The hash under which the index keeps a text of the given length.
std::uint32_t textHash(const char* text, std::size_t length);
// The first node from the head of list whose text holds exactly the given bytes; none when
// there is no such node. One pass over the list, for when there is no index to ask.
POSITION findByWalk(const CStringList& list, const char* text, std::size_t length);

// An open table of nodes under their texts' hashes, allocated once when it is made. It
// holds what it was told; the list's owner tells it of every node it adds and removes, and
// has it rebuilt from the list whenever other code may have changed the list.
class CTextIndex {
  public:
    // When the table cannot be allocated the index is never current, and the list's owner
    // walks the list instead.
    CTextIndex();
    ~CTextIndex();

    // Whether the index holds every text of the list, each under its first node from the
    // head.
    bool current() const { return mCurrent; }
    // Whether the table was allocated, and so whether the index can be rebuilt.
    bool allocated() const { return mPositions != nullptr; }
    // From now on the index is not to be asked until it is rebuilt.
    void invalidate() { mCurrent = false; }
    // Indexes the texts of list anew, each under its first node from the head. A list too
    // long for the table leaves the index not current.
    void rebuild(const CStringList& list);

    // The node of list whose text holds exactly the given bytes, every hit confirmed by
    // its length and bytes; none when the index holds no such text. Only while current.
    POSITION find(const CStringList& list, const char* text, std::size_t length,
                  std::uint32_t hash) const;
    // Adds the node under the hash of its text; the index must have room, which a list
    // within its capacity, one node more while a text is being recorded, always leaves.
    void insert(POSITION position, std::uint32_t hash);
    // Takes the node out, if the index holds it under that hash.
    void remove(POSITION position, std::uint32_t hash);

  private:
    POSITION* mPositions;    // none in an empty slot
    std::uint32_t* mHashes;  // the hash of each slot's text, in the same block
    bool mCurrent;

    CTextIndex(const CTextIndex&) = delete;
    CTextIndex& operator=(const CTextIndex&) = delete;
};
