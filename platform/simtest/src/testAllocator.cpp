// The test allocator behind the run-time seam: fault injection, allocation counts and
// the set of live blocks, and read faults.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "crtPlugin.h"
#include "simtest.h"

namespace simtest::crt {
namespace {

struct AllocationState {
    long failAt = 0;      // countdown to the failing allocation; 0 when disarmed
    bool failOn = false;  // every allocation from the one at failAt fails too
    bool failing = false;
    long attempts = 0;
    std::size_t lastSize = 0;
    std::unordered_set<void*> live;
    long readsBeforeError = -1;
};

AllocationState& state() {
    static AllocationState instance;
    return instance;
}

// Counts one attempt and tells whether it is one chosen to fail.
bool attemptFails() {
    AllocationState& s = state();
    ++s.attempts;
    if (s.failAt > 0 && --s.failAt == 0) {
        s.failing = s.failOn;
        simulated_failure_fired();
        return true;
    }
    if (s.failing) {
        simulated_failure_fired();
        return true;
    }
    return false;
}

void* testAllocate(std::size_t size) {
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

void* testReallocate(void* block, std::size_t size) {
    if (block == nullptr) {
        return testAllocate(size);
    }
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

void testRelease(void* block) {
    if (block == nullptr) {
        return;
    }
    state().live.erase(block);
    std::free(block);
}

char* testReadLine(char* buffer, int size, FILE* stream) {
    long& remaining = state().readsBeforeError;
    if (remaining == 0) {
        errno = EIO;
        return nullptr;
    }
    if (remaining > 0) {
        --remaining;
    }
    return std::fgets(buffer, size, stream);
}

constexpr simplugin::AllocatorHooks kTestHooks = {testAllocate, testReallocate, testRelease,
                                                  testReadLine};

// The slot that the run-time seam reads at every call; constant-initialised, so that the
// seam may read it before this library's own initialisation has run.
const simplugin::AllocatorHooks* gSlot = nullptr;

}  // namespace

void use_test_allocator(bool on) {
    AllocationState& s = state();
    s.failAt = 0;
    s.failOn = false;
    s.failing = false;
    s.attempts = 0;
    s.readsBeforeError = -1;
    s.live.clear();
    gSlot = on ? &kTestHooks : nullptr;
}

void fail_allocation(long nth) {
    state().failAt = nth > 0 ? nth : 0;
    state().failOn = false;
    state().failing = false;
}

void fail_allocations_from(long nth) {
    fail_allocation(nth);
    state().failOn = nth > 0;
}

// Kept out of line and empty on purpose: a debugger stops here when a failure fires.
__attribute__((noinline)) void simulated_failure_fired() {
    asm volatile("");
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
    state().failOn = false;
    state().failing = false;
}

void fail_read_after(long pieces) {
    state().readsBeforeError = pieces;
}

}  // namespace simtest::crt

extern "C" SIMTEST_API const simplugin::AllocatorHooks* const* simtest_allocator_slot() {
    return &simtest::crt::gSlot;
}
