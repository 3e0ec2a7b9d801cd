// MFC's allocation operators, linked statically into every module built with MFC, so that
// the objects a module creates come from MFC's allocator. As in the MFC of this host's
// day, a failed allocation gives a null pointer; modules ask with std::nothrow to say so.
#include <cstddef>
#include <new>

#include "simcore.h"

void* operator new(std::size_t size) {
    void* block = sim::crt::allocate(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void* operator new[](std::size_t size) {
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return sim::crt::allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return sim::crt::allocate(size);
}

void operator delete(void* block) noexcept {
    sim::crt::release(block);
}
void operator delete[](void* block) noexcept {
    sim::crt::release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    sim::crt::release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    sim::crt::release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    sim::crt::release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    sim::crt::release(block);
}
