// What the run-time seam offers the other platform libraries, host programs and tests:
// the hooks that a test allocator plugs into the one door of allocation and file reading,
// and the ordered log of the platform calls that modules made. Both are off until someone
// turns them on, and then cost one test of a pointer or a flag per call.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "testonly.h"

#if defined(_WIN32)
#if defined(crt_EXPORTS)
#define CRT_API __declspec(dllexport)
#else
#define CRT_API __declspec(dllimport)
#endif
#else
#define CRT_API __attribute__((visibility("default")))
#endif

namespace sim {

// --- Call log -------------------------------------------------------------------------
// Whether the platform logs the calls that modules make; off in a fresh process.
CRT_API bool recording_calls();
// Turns the log on or off; turning it off also forgets what it held.
CRT_API void record_calls(bool on);
// Appends one line to the log, whether or not it is on; call it through SIM_LOG_CALL.
CRT_API void log_call(const std::string& line);
CRT_API const std::vector<std::string>& call_log();
CRT_API void clear_call_log();
// A stable name for a pointer, "@1", "@2", ... in the order of first sight since the last
// clear, so that logs compare across runs.
CRT_API std::string object_name(const void* object);

namespace crt {

// What the door calls in place of the C library while a test allocator is plugged in.
struct Hooks {
    void* (*allocate)(std::size_t size);
    void* (*reallocate)(void* block, std::size_t size);
    void (*release)(void* block);
    char* (*readLine)(char* buffer, int size, FILE* stream);
};

// Plugs the hooks into the door; none gives the door back to the C library.
CRT_API void install_hooks(const Hooks* hooks);

}  // namespace crt
}  // namespace sim

// Logs one call; the line is built only while the log is on.
#define SIM_LOG_CALL(line)              \
    do {                                \
        if (::sim::recording_calls()) { \
            ::sim::log_call(line);      \
        }                               \
    } while (false)
