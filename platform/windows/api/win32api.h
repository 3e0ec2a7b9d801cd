// What the stand-in loader offers host programs beside the Windows names.
#pragma once

#if defined(TORVEL_MODULE_CODE)
#error "host program header: the module's code sees only the names of the real platform"
#endif
#include <windows.h>

#include <string>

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

#if defined(_WIN32)
// Windows loads libraries and delivers thread notifications itself; these say what it did.
inline std::string last_error_text() {
    DWORD error = GetLastError();
    std::string text = "Windows error " + std::to_string(error);
    char words[512];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, words, sizeof words, nullptr);
    while (length > 0 && (words[length - 1] == '\n' || words[length - 1] == '\r' ||
                          words[length - 1] == ' ' || words[length - 1] == '.')) {
        --length;
    }
    return length > 0 ? text + ": " + std::string(words, length) : text;
}
inline void notify_thread(HMODULE, bool) {}
#else
#define SIMWIN32_API __attribute__((visibility("default")))
// Why the last LoadLibraryA or GetProcAddress failed, in words.
SIMWIN32_API std::string last_error_text();
// Delivers a thread attach or detach to a loaded library, as Windows does when a thread
// of the process starts or ends.
SIMWIN32_API void notify_thread(HMODULE module, bool attach);
#endif

}  // namespace sim::win32
