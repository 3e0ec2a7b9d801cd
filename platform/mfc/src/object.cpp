#include <afx.h>

#include "simcore.h"

CObject::~CObject() = default;

void* CObject::operator new(std::size_t size) {
    void* block = sim::crt::allocate(size);
    if (block == nullptr) {
        AfxThrowMemoryException();
    }
    return block;
}

void* CObject::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return sim::crt::allocate(size);
}

void CObject::operator delete(void* block) noexcept {
    sim::crt::release(block);
}

void CObject::operator delete(void* block, const std::nothrow_t&) noexcept {
    sim::crt::release(block);
}

void CException::Delete() {
    if (m_bAutoDelete) {
        delete this;
    }
}

void AfxThrowMemoryException() {
    // One memory exception for the life of the process, as in MFC: reporting a failed
    // allocation must not need another allocation.
    static CMemoryException outOfMemory(FALSE);
    throw &outOfMemory;
}
