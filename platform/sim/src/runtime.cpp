// The run-time library seam: allocation with fault injection and leak counting, and the
// wrapped C functions that a module is linked against (realloc, free, fgets).
#include "simcore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

namespace sim::crt {
namespace {

struct AllocationState {
    long failAt = 0;  // countdown to the failing allocation; 0 when disarmed
    long attempts = 0;
    std::size_t lastSize = 0;
    std::unordered_set<void*> live;
    long readsBeforeError = -1;
};

AllocationState& state() {
    static AllocationState instance;
    return instance;
}

// Counts one attempt and tells whether it is the one chosen to fail.
bool attemptFails() {
    AllocationState& s = state();
    ++s.attempts;
    if (s.failAt > 0 && --s.failAt == 0) {
        return true;
    }
    return false;
}

}  // namespace

void* allocate(std::size_t size) {
    state().lastSize = size;
    if (attemptFails()) {
        return nullptr;
    }
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) {
        state().live.insert(block);
    }
    return block;
}

void* reallocate(void* block, std::size_t size) {
    state().lastSize = size;
    if (attemptFails()) {
        return nullptr;
    }
    void* moved = std::realloc(block, size == 0 ? 1 : size);
    if (moved != nullptr) {
        state().live.erase(block);
        state().live.insert(moved);
    }
    return moved;
}

void release(void* block) {
    if (block == nullptr) {
        return;
    }
    state().live.erase(block);
    std::free(block);
}

void fail_allocation(long nth) {
    state().failAt = nth > 0 ? nth : 0;
}
long allocation_count() {
    return state().attempts;
}
std::size_t last_allocation_size() {
    return state().lastSize;
}
long live_blocks() {
    return static_cast<long>(state().live.size());
}
void reset_allocation_stats() {
    state().attempts = 0;
    state().failAt = 0;
}

void fail_read_after(long pieces) {
    state().readsBeforeError = pieces;
}

}  // namespace sim::crt

// A module is linked with --wrap for these, so that its ordinary calls of the C library
// come through the seam above.
extern "C" {
SIM_API void* __wrap_realloc(void* block, std::size_t size) {
    return sim::crt::reallocate(block, size);
}

SIM_API void __wrap_free(void* block) {
    sim::crt::release(block);
}

SIM_API FILE* __wrap_fopen(const char* path, const char* mode) {
    sim::log_call(std::string("fopen(\"") + path + "\", \"" + mode + "\")");
    return std::fopen(path, mode);
}

SIM_API char* __wrap_fgets(char* buffer, int size, FILE* stream) {
    long& remaining = sim::crt::state().readsBeforeError;
    if (remaining == 0) {
        errno = EIO;
        return nullptr;
    }
    if (remaining > 0) {
        --remaining;
    }
    return std::fgets(buffer, size, stream);
}
}
