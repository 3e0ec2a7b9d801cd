// What the run-time seam asks of the test plug-in: the functions that the one door of
// allocation and file reading calls in place of the C library while the plug-in's test
// allocator is in.
#pragma once

#include <cstddef>
#include <cstdio>

namespace simplugin {

struct AllocatorHooks {
    void* (*allocate)(std::size_t size);
    void* (*reallocate)(void* block, std::size_t size);
    void (*release)(void* block);
    char* (*readLine)(char* buffer, int size, FILE* stream);
};

// The plug-in's entry gives the slot that holds its hooks while its allocator is in, and
// none while it is out; the door reads the slot at every call.
inline constexpr const char* kAllocatorEntry = "simtest_allocator_slot";

}  // namespace simplugin
