// The module's history: the texts that start at the host's command line, most recent
// first, distinct, at most 1000.
#pragma once

#include <aced.h>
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

// True for the texts that are never recorded: the LISP calls of torvel itself and of the
// command that runs its choice, "(TORVEL)" and "(C:TO)" in any letter case.
bool isExcludedText(const char* text);

class CHistoryRecorder : public AcEditorReactor {
  public:
    CHistoryRecorder();
    ~CHistoryRecorder() override;

    void commandWillStart(const char* cmdStr) override;
    void lispWillStart(const char* firstLine) override;

    // Puts the text at the head of the history, dropping its earlier place and, when the
    // history is full, the oldest text. When a copy cannot be allocated the history stays
    // as it was.
    void addEntry(const char* text);
    // The history itself, not a copy. Whoever is handed it may change it, so the recorder
    // rebuilds its index before its next recording.
    CStringList& entries() {
        mIndex.invalidate();
        return mEntries;
    }
    // The history to read.
    const CStringList& entries() const { return mEntries; }
    int maxEntries() const { return mMaxEntries; }

  private:
    CStringList mEntries;
    std::int32_t mMaxEntries;
    // Finds a text's earlier place without a pass over the list; without it, when its
    // table could not be allocated, the list is walked.
    CTextIndex mIndex;
};

// The live recorder; none before start-up, after a failed creation and after shut-down.
extern CHistoryRecorder* gRecorder;
// The editor that the live recorder was attached to, so that shut-down can detach it there
// even when the registry no longer offers that editor; none while the recorder is
// unattached.
extern AcEditor* gRecorderEditor;
