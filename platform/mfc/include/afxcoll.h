// MFC's list of texts: a doubly linked list whose nodes are allocated a block at a time
// and kept on a free list for reuse once removed.
#pragma once

#include <afx.h>

#include <new>

class AFX_API CStringList : public CObject {
  public:
    explicit CStringList(int nBlockSize = 10);
    ~CStringList() override;

    int GetCount() const { return mCount; }
    BOOL IsEmpty() const { return mCount == 0; }

    CString& GetHead() { return mHead->data; }
    const CString& GetHead() const { return mHead->data; }
    CString& GetTail() { return mTail->data; }
    const CString& GetTail() const { return mTail->data; }

    // Each of these allocates a node and copies the text; on a failed allocation they
    // throw CMemoryException* and leave the list as it was. Given a CString, the node
    // shares its text, as a copy of the string does, and allocates nothing but the node.
    POSITION AddHead(LPCTSTR text);
    // Inline, with RemoveAt, as these two are what moving a text to the head costs.
    POSITION AddHead(const CString& text) {
        CNode* node = mFreeNodes != nullptr ? mFreeNodes : spareNode();
        mFreeNodes = node->pNext;
        new (&node->data) CString(text);
        node->pPrev = nullptr;
        node->pNext = mHead;
        ++mCount;
        return reinterpret_cast<POSITION>(linkAtHead(node));
    }
    POSITION AddTail(LPCTSTR text);
    POSITION AddTail(const CString& text);
    POSITION InsertBefore(POSITION position, LPCTSTR text);
    POSITION InsertAfter(POSITION position, LPCTSTR text);

    CString RemoveHead();
    CString RemoveTail();
    void RemoveAt(POSITION position) {
        auto* old = reinterpret_cast<CNode*>(position);
        if (old == mHead) {
            mHead = old->pNext;
        } else {
            old->pPrev->pNext = old->pNext;
        }
        if (old == mTail) {
            mTail = old->pPrev;
        } else {
            old->pNext->pPrev = old->pPrev;
        }
        freeNode(old);
    }
    void RemoveAll();

    // The accessors are inline, as MFC's are, so that a walk over the list costs no call
    // per node.
    POSITION GetHeadPosition() const { return reinterpret_cast<POSITION>(mHead); }
    POSITION GetTailPosition() const { return reinterpret_cast<POSITION>(mTail); }
    CString& GetNext(POSITION& position) { return step(position, &CNode::pNext)->data; }
    const CString& GetNext(POSITION& position) const { return step(position, &CNode::pNext)->data; }
    CString& GetPrev(POSITION& position) { return step(position, &CNode::pPrev)->data; }
    const CString& GetPrev(POSITION& position) const { return step(position, &CNode::pPrev)->data; }
    CString& GetAt(POSITION position) { return reinterpret_cast<CNode*>(position)->data; }
    const CString& GetAt(POSITION position) const {
        return reinterpret_cast<CNode*>(position)->data;
    }
    void SetAt(POSITION position, LPCTSTR text);

    // The first node after startAfter (or from the head) whose text equals text byte for
    // byte; none when there is no such node.
    POSITION Find(LPCTSTR text, POSITION startAfter = nullptr) const;
    // The node at a zero-based index; none when the index is outside the list.
    POSITION FindIndex(int index) const;

  protected:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        CString data;
    };
    // One block of nodes, allocated at once; the nodes follow the header.
    struct CPlex {
        CPlex* pNext;
        CNode* nodes() { return reinterpret_cast<CNode*>(this + 1); }
    };

    // The node at position; position moves on along the given link.
    static CNode* step(POSITION& position, CNode* CNode::*link) {
        auto* node = reinterpret_cast<CNode*>(position);
        position = reinterpret_cast<POSITION>(node->*link);
        return node;
    }

    // A free node, a new block of them allocated when there is none; the node stays on the
    // free list until its text is in it.
    CNode* spareNode();
    template <typename Text>
    CNode* newNode(CNode* prev, CNode* next, const Text& text);
    CNode* linkAtHead(CNode* node) {
        if (mHead != nullptr) {
            mHead->pPrev = node;
        } else {
            mTail = node;
        }
        mHead = node;
        return node;
    }
    CNode* linkAtTail(CNode* node);
    void freeNode(CNode* node) {
        node->data.~CString();
        node->pNext = mFreeNodes;
        mFreeNodes = node;
        // As in MFC, the blocks go back once the list is empty.
        if (--mCount == 0) {
            freeBlocks();
        }
    }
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
