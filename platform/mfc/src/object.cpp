#include <afx.h>

#include <cstdlib>

CObject::~CObject() = default;

void* CObject::operator new(std::size_t size) {
    void* block = std::malloc(size);
    if (block == nullptr) {
        AfxThrowMemoryException();
    }
    return block;
}

void* CObject::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size);
}

void CObject::operator delete(void* block) noexcept {
    std::free(block);
}

void CObject::operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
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
