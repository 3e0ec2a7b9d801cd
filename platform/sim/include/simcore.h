// The test allocator: what tests plug into the platform's run-time seam to count the
// allocations that modules and MFC make, see which blocks are still alive, and make an
// allocation or a file read fail. Nothing of it runs until a test calls use_test_allocator.
#pragma once

#include <crtsim.h>

#include <cstddef>

#if defined(_WIN32)
#if defined(simcore_EXPORTS)
#define SIM_API __declspec(dllexport)
#else
#define SIM_API __declspec(dllimport)
#endif
#else
#define SIM_API __attribute__((visibility("default")))
#endif

namespace sim::crt {

// Plugs the test allocator into the seam (or takes it out again). Either way the counts
// and the live blocks start again from none, and every failure is disarmed.
SIM_API void use_test_allocator(bool on);

// Makes the nth allocation from now fail (1 is the next one); 0 disarms.
SIM_API void fail_allocation(long nth);
// Makes the nth allocation from now and every one after it fail; 0 disarms.
SIM_API void fail_allocations_from(long nth);
// Called each time a simulated failure fires: a place to set a breakpoint.
SIM_API void simulated_failure_fired();
// Allocations attempted since the last reset_allocation_stats.
SIM_API long allocation_count();
// The size asked for by the last allocation or reallocation.
SIM_API std::size_t last_allocation_size();
// Blocks allocated through the seam while the test allocator was in and not yet released.
SIM_API long live_blocks();
// Zeroes the counts and disarms the allocation failures; live blocks stay counted.
SIM_API void reset_allocation_stats();

// Makes fgets report a read error after `pieces` more successful reads; -1 disarms.
SIM_API void fail_read_after(long pieces);

}  // namespace sim::crt
