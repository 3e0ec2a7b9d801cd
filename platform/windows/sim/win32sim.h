// What the stand-in loader offers host programs and tests beside the Windows names.
#pragma once

#include <string>

#include <windows.h>

#if defined(_WIN32)
#if defined(simwin32_EXPORTS)
#define SIMWIN32_API __declspec(dllexport)
#else
#define SIMWIN32_API __declspec(dllimport)
#endif
#else
#define SIMWIN32_API __attribute__((visibility("default")))
#endif

namespace sim::win32 {

// The name of the entry that a POSIX library exports for the loader to call where Windows
// would call the library's entry point.
inline constexpr const char* kLibraryEntryName = "DllMain";

// A procedure found by GetProcAddress, as the type that the caller knows it has.
template <typename Proc>
Proc proc_as(FARPROC proc) {
    // Through the generic function type, which converts to any other without complaint.
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(proc));
}

// Why the last LoadLibraryA or GetProcAddress failed, in words.
SIMWIN32_API std::string last_error_text();
// Delivers a thread attach or detach to a loaded library, as Windows does when a thread
// of the process starts or ends.
SIMWIN32_API void notify_thread(HMODULE module, bool attach);
// How many times the named library is loaded now (0 when not at all).
SIMWIN32_API int load_count(HMODULE module);

}  // namespace sim::win32
