// The module's history: the texts that start at the host's command line, most recent
// first, distinct, at most 1000.
#pragma once

#include <aced.h>
#include <afxcoll.h>

#include <cstdint>

#include "history/historyIndex.h"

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
    // history is full, the oldest text. When a node or a copy cannot be allocated the
    // history stays as it was.
    void addEntry(const char* text);
    // The history itself, not a copy, for code that may change it in any way. The next
    // recording indexes it anew: a pass that hashes every byte of every text (about 4 us at
    // 1000 realistic texts, about 90 us at 1000 texts of 1000 bytes), where a recording
    // costs tens of nanoseconds. For code that only removes texts, lendEntries; to read, the const
    // entries().
    CStringList& entries() {
        mIndex.listChanged();
        return mEntries;
    }
    // The history itself, lent to code that may remove texts from it and do nothing else,
    // as the picker may. Back unchanged, it costs the next recording nothing; shorter, one
    // walk along the list that compares positions and reads no text (about 2 us at 1000
    // texts), after which the index holds only the texts that are left.
    CStringList& lendEntries() {
        mIndex.listPruned();
        return mEntries;
    }
    // The history to read.
    const CStringList& entries() const { return mEntries; }
    // The index to read: the hash it keeps texts under.
    const CTextIndex& index() const { return mIndex; }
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
