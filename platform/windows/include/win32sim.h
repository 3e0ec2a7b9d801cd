// What the stand-in loader offers host programs and tests beside the Windows names.
#pragma once

#include <string>

#include <windows.h>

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
WIN32_EXPORT std::string last_error_text();
// Delivers a thread attach or detach to a loaded library, as Windows does when a thread
// of the process starts or ends.
WIN32_EXPORT void notify_thread(HMODULE module, bool attach);
// How many times the named library is loaded now (0 when not at all).
WIN32_EXPORT int load_count(HMODULE module);

}  // namespace sim::win32
