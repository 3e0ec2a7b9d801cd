#include <afxcoll.h>

#include <cstdlib>
#include <new>

// Allocates nothing; the first block comes with the first text. A size of 0 or less becomes 10.
CStringList::CStringList(int nBlockSize)
    : mHead(nullptr),
      mTail(nullptr),
      mCount(0),
      mFreeNodes(nullptr),
      mBlocks(nullptr),
      mBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}

CStringList::~CStringList() {
    RemoveAll();
}

CStringList::CNode* CStringList::spareNode() {
    if (mFreeNodes == nullptr) {
        std::size_t size = sizeof(CPlex) + sizeof(CNode) * static_cast<std::size_t>(mBlockSize);
        auto* block = static_cast<CPlex*>(std::malloc(size));
        if (block == nullptr) {
            AfxThrowMemoryException();
        }
        block->pNext = mBlocks;
        mBlocks = block;
        CNode* nodes = block->nodes();
        for (int i = mBlockSize - 1; i >= 0; --i) {
            nodes[i].pNext = mFreeNodes;
            mFreeNodes = &nodes[i];
        }
    }
    return mFreeNodes;
}

// Takes a node from the free list and puts the text in it, a copy of a C string or a share
// of a CString's. Throws before anything changes when an allocation fails.
template <typename Text>
CStringList::CNode* CStringList::newNode(CNode* prev, CNode* next, const Text& text) {
    CNode* node = spareNode();
    CNode* following = node->pNext;
    new (&node->data) CString(text);
    mFreeNodes = following;
    node->pPrev = prev;
    node->pNext = next;
    ++mCount;
    return node;
}

CStringList::CNode* CStringList::linkAtTail(CNode* node) {
    if (mTail != nullptr) {
        mTail->pNext = node;
    } else {
        mHead = node;
    }
    mTail = node;
    return node;
}

void CStringList::freeBlocks() {
    while (mBlocks != nullptr) {
        CPlex* next = mBlocks->pNext;
        std::free(mBlocks);
        mBlocks = next;
    }
    // The free nodes lived inside the blocks just released.
    mFreeNodes = nullptr;
}

POSITION CStringList::AddHead(LPCTSTR text) {
    return reinterpret_cast<POSITION>(linkAtHead(newNode(nullptr, mHead, text)));
}

POSITION CStringList::AddTail(LPCTSTR text) {
    return reinterpret_cast<POSITION>(linkAtTail(newNode(mTail, nullptr, text)));
}

POSITION CStringList::AddTail(const CString& text) {
    return reinterpret_cast<POSITION>(linkAtTail(newNode(mTail, nullptr, text)));
}

// A null position means the head here, and the tail in InsertAfter.
POSITION CStringList::InsertBefore(POSITION position, LPCTSTR text) {
    if (position == nullptr) {
        return AddHead(text);
    }
    auto* old = reinterpret_cast<CNode*>(position);
    CNode* node = newNode(old->pPrev, old, text);
    if (old->pPrev != nullptr) {
        old->pPrev->pNext = node;
    } else {
        mHead = node;
    }
    old->pPrev = node;
    return reinterpret_cast<POSITION>(node);
}

POSITION CStringList::InsertAfter(POSITION position, LPCTSTR text) {
    if (position == nullptr) {
        return AddTail(text);
    }
    auto* old = reinterpret_cast<CNode*>(position);
    CNode* node = newNode(old, old->pNext, text);
    if (old->pNext != nullptr) {
        old->pNext->pPrev = node;
    } else {
        mTail = node;
    }
    old->pNext = node;
    return reinterpret_cast<POSITION>(node);
}

CString CStringList::RemoveHead() {
    CNode* old = mHead;
    // The text is copied out first because RemoveAt destroys the node's string. The list must not
    // be empty.
    CString text = old->data;
    RemoveAt(reinterpret_cast<POSITION>(old));
    return text;
}

CString CStringList::RemoveTail() {
    CNode* old = mTail;
    CString text = old->data;
    RemoveAt(reinterpret_cast<POSITION>(old));
    return text;
}

void CStringList::RemoveAll() {
    // Reading pNext after the string is destroyed works because the nodes' memory goes back only
    // in freeBlocks.
    for (CNode* node = mHead; node != nullptr; node = node->pNext) {
        node->data.~CString();
    }
    mHead = nullptr;
    mTail = nullptr;
    mCount = 0;
    freeBlocks();
}

void CStringList::SetAt(POSITION position, LPCTSTR text) {
    reinterpret_cast<CNode*>(position)->data = text;
}

POSITION CStringList::Find(LPCTSTR text, POSITION startAfter) const {
    // The search begins after the given node, so passing the last match finds the next one.
    CNode* node = startAfter != nullptr ? reinterpret_cast<CNode*>(startAfter)->pNext : mHead;
    for (; node != nullptr; node = node->pNext) {
        if (node->data == text) {
            return reinterpret_cast<POSITION>(node);
        }
    }
    return nullptr;
}

POSITION CStringList::FindIndex(int index) const {
    if (index < 0 || index >= mCount) {
        return nullptr;
    }
    CNode* node = mHead;
    // Index 2 takes two steps from the head; index 0 takes none.
    while (index-- > 0) {
        node = node->pNext;
    }
    return reinterpret_cast<POSITION>(node);
}
