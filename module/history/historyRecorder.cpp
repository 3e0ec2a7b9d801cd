// The recorder: the history as an MFC list of texts, most recent first, distinct, at most
// 1000, and a side index that finds a text's earlier place without a walk over the list.
//
// A recording puts the text at the head, in one path without a call but the list's
// allocations: the text is measured once, the index probes once (the hash, the find, and
// for a new text the free slot it goes to), and the new head is made first, so that a
// failed allocation leaves the history as it was. A text held already gets a new head node
// that shares the earlier node's text (no text is allocated or copied), the index's record
// moves to that node where it is, and the earlier node goes; a new text is copied once, and
// in a full history the oldest goes, by the slot its record tells. The index is told of
// every node added, moved and removed, so that it stays current while only the recorder
// changes the list. The list goes out two ways, whose cost to the next recording the
// header says: entries(), after which the list may have changed in any way and the next
// recording has the index rebuilt from it; and lendEntries(), for the recall function,
// which hands it to the picker, which may only remove texts: the next recording then keeps
// the index if the list came back as it went, and takes out only the removed nodes if not.
// Whenever the index cannot answer (its table was never allocated, or texts collided past
// its probe limit) the recording walks the list from the head, as the history's rules
// describe it, at the cost of one pass. historyIndex.cpp tells how the index works.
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
    const bool indexed = mIndex.prepare(mEntries);
    // The text at the head already is the most recent: the list stays as it is.
    if (!mEntries.IsEmpty() && holdsText(mEntries.GetHead(), text, length)) {
        return;
    }
    CTextIndex::Probe probe{};
    POSITION earlier = nullptr;
    if (indexed) {
        probe = mIndex.probe(mEntries, text, length);
        earlier = probe.found;
    } else {
        earlier = findByWalk(mEntries, text, length);
    }
    // The new head is made first: if its node or its text cannot be allocated, nothing has
    // been removed yet and the history stays whole. A text held already is shared with its
    // earlier node, which goes only once the new head holds the text.
    POSITION head = nullptr;
    try {
        head = earlier != nullptr ? mEntries.AddHead(mEntries.GetAt(earlier))
                                  : mEntries.AddHead(CString(text, static_cast<int>(length)));
    } catch (CMemoryException* failure) {
        failure->Delete();
        return;
    }
    if (earlier != nullptr) {
        if (indexed) {
            mIndex.moveToHead(probe, head);
        }
        mEntries.RemoveAt(earlier);
    } else if (indexed) {
        mIndex.addHead(probe, head);
    }
    if (mEntries.GetCount() > mMaxEntries) {
        POSITION oldest = mEntries.GetTailPosition();
        if (indexed) {
            mIndex.removeTail(oldest);
        }
        // RemoveAt, not RemoveTail, which would hand back the text it drops.
        mEntries.RemoveAt(oldest);
    }
}
