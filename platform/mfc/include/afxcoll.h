// MFC's list of texts: a doubly linked list whose nodes are allocated a block at a time
// and kept on a free list for reuse once removed.
#pragma once

#include <afx.h>

class AFX_API CStringList : public CObject {
  public:
    explicit CStringList(int nBlockSize = 10);
    ~CStringList() override;

    int GetCount() const { return mCount; }
    BOOL IsEmpty() const { return mCount == 0; }

    CString& GetHead();
    const CString& GetHead() const;
    CString& GetTail();
    const CString& GetTail() const;

    // Each of these allocates a node and copies the text; on a failed allocation they
    // throw CMemoryException* and leave the list as it was.
    POSITION AddHead(LPCTSTR text);
    POSITION AddTail(LPCTSTR text);
    POSITION InsertBefore(POSITION position, LPCTSTR text);
    POSITION InsertAfter(POSITION position, LPCTSTR text);

    CString RemoveHead();
    CString RemoveTail();
    void RemoveAt(POSITION position);
    void RemoveAll();

    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    CString& GetNext(POSITION& position);
    const CString& GetNext(POSITION& position) const;
    CString& GetPrev(POSITION& position);
    const CString& GetPrev(POSITION& position) const;
    CString& GetAt(POSITION position);
    const CString& GetAt(POSITION position) const;
    void SetAt(POSITION position, LPCTSTR text);

    // The first node after startAfter (or from the head) whose text equals text byte for
    // byte; none when there is no such node.
    POSITION Find(LPCTSTR text, POSITION startAfter = nullptr) const;
    // The node at a zero-based index; none when the index is outside the list.
    POSITION FindIndex(int index) const;

  protected:
    struct CNode;
    struct CPlex;

    CNode* newNode(CNode* prev, CNode* next, LPCTSTR text);
    void freeNode(CNode* node);
    void freeBlocks();

    CNode* mHead;
    CNode* mTail;
    int mCount;
    CNode* mFreeNodes;
    CPlex* mBlocks;
    int mBlockSize;

    CStringList(const CStringList&) = delete;
    CStringList& operator=(const CStringList&) = delete;
};
