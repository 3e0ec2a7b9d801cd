// The test plug-in's side of the run-time seam, for tests: the ordered log of the platform
// calls that modules made, and the test allocator that counts the allocations that modules
// and MFC make, sees which blocks are still alive, and makes an allocation or a file read
// fail. The platform libraries find the plug-in by themselves; nothing of it runs until a
// test turns it on.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "testonly.h"

#if defined(_WIN32)
#if defined(simtest_EXPORTS)
#define SIMTEST_API __declspec(dllexport)
#else
#define SIMTEST_API __declspec(dllimport)
#endif
#else
#define SIMTEST_API __attribute__((visibility("default")))
#endif

namespace simtest {

// --- Call log -------------------------------------------------------------------------
// Whether the platform logs the calls that modules make; off in a fresh process.
SIMTEST_API bool recording_calls();
// Turns the log on or off; turning it off also forgets what it held.
SIMTEST_API void record_calls(bool on);
// Appends one line to the log, whether or not it is on: a test's own mark among the calls.
SIMTEST_API void log_call(const std::string& line);
SIMTEST_API const std::vector<std::string>& call_log();
SIMTEST_API void clear_call_log();
// A stable name for a pointer, "@1", "@2", ... in the order of first sight since the last
// clear, so that logs compare across runs.
SIMTEST_API std::string object_name(const void* object);

}  // namespace simtest

namespace simtest::crt {

// Plugs the test allocator into the seam (or takes it out again). Either way the counts
// and the live blocks start again from none, and every failure is disarmed.
SIMTEST_API void use_test_allocator(bool on);

// Makes the nth allocation from now fail (1 is the next one); 0 disarms.
SIMTEST_API void fail_allocation(long nth);
// Makes the nth allocation from now and every one after it fail; 0 disarms.
SIMTEST_API void fail_allocations_from(long nth);
// Called each time a simulated failure fires: a place to set a breakpoint.
SIMTEST_API void simulated_failure_fired();
// Allocations attempted since the last reset_allocation_stats.
SIMTEST_API long allocation_count();
// The size asked for by the last allocation or reallocation.
SIMTEST_API std::size_t last_allocation_size();
// Blocks allocated through the seam while the test allocator was in and not yet released.
SIMTEST_API long live_blocks();
// Zeroes the counts and disarms the allocation failures; live blocks stay counted.
SIMTEST_API void reset_allocation_stats();

// Makes fgets report a read error after `pieces` more successful reads; -1 disarms.
SIMTEST_API void fail_read_after(long pieces);

}  // namespace simtest::crt
