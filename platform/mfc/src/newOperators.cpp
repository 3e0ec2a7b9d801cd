// MFC's allocation operators, linked statically into every module built with MFC, so that
// the objects a module creates come from MFC's allocator. As in the MFC of this host's
// day, a failed allocation gives a null pointer; modules ask with std::nothrow to say so.
// They take their blocks from malloc, which the module's link sends through the run-time
// seam like every other allocation of the module.
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

void* allocateBlock(std::size_t size) {
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) {
    void* block = allocateBlock(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void* operator new[](std::size_t size) {
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateBlock(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateBlock(size);
}

void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
