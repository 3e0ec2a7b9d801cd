// What the stand-in platform offers host programs and tests, beside the names of the
// real platform: the ordered log of the calls a module made, and the fault switches of
// the run-time library (allocation and file reading).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#if defined(_WIN32)
#if defined(simcore_EXPORTS)
#define SIM_API __declspec(dllexport)
#else
#define SIM_API __declspec(dllimport)
#endif
#else
#define SIM_API __attribute__((visibility("default")))
#endif

namespace sim {

// The ordered log of the platform calls that modules made, one line a call.
SIM_API void log_call(const std::string& line);
SIM_API const std::vector<std::string>& call_log();
SIM_API void clear_call_log();
// A stable name for a pointer, "@1", "@2", ... in the order of first sight since the last
// clear, so that logs compare across runs.
SIM_API std::string object_name(const void* object);

namespace crt {

// Every allocation a module makes through the run-time library or MFC comes here.
SIM_API void* allocate(std::size_t size);
SIM_API void* reallocate(void* block, std::size_t size);
SIM_API void release(void* block);

// Makes the nth allocation from now fail (1 is the next one); 0 disarms.
SIM_API void fail_allocation(long nth);
// Allocations attempted since the last reset_allocation_stats.
SIM_API long allocation_count();
// The size asked for by the last allocation or reallocation.
SIM_API std::size_t last_allocation_size();
// Blocks allocated here and not yet released.
SIM_API long live_blocks();
SIM_API void reset_allocation_stats();

// Makes fgets report a read error after `pieces` more successful reads; -1 disarms.
SIM_API void fail_read_after(long pieces);

}  // namespace crt
}  // namespace sim
