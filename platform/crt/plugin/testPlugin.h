// How a platform library meets the test plug-in that a test program links (simtest): the
// plug-in exports one entry for each library, which the library looks up by name in the
// process once, the first time it needs it. The libraries export nothing for tests; a
// process without the plug-in, such as every installation, finds no entry, and each hook
// then costs the test of one pointer.
//
// The call log lives in the plug-in: a library hands it a line through SIM_LOG_CALL, and
// builds the line only while the plug-in's log is on.
#pragma once

#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace simplugin {

// The file of the test plug-in, as Windows names a loaded library.
inline constexpr const char* kPluginLibrary = "simtest.dll";

// The entry of the test plug-in exported under the name; none when no plug-in is loaded.
inline void* find_entry(const char* name) {
#if defined(_WIN32)
    HMODULE plugin = GetModuleHandleA(kPluginLibrary);
    if (plugin == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<void*>(GetProcAddress(plugin, name));
#else
    return dlsym(RTLD_DEFAULT, name);
#endif
}

// An entry of the test plug-in as the type that both sides agree it has.
template <typename Entry>
Entry entry_as(const char* name) {
    // Through the generic function type, which converts to any other without complaint.
    return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(find_entry(name)));
}

// What the plug-in's entry of that name gives when called with the arguments; none when no
// plug-in is loaded. Each library asks once and keeps the answer.
template <typename Result, typename... Arguments>
Result* from_entry(const char* name, Arguments... arguments) {
    using Entry = Result* (*)(Arguments...);
    Entry entry = entry_as<Entry>(name);
    return entry != nullptr ? entry(arguments...) : nullptr;
}

// The call log that the test plug-in keeps.
struct CallLog {
    bool (*on)();
    void (*append)(const std::string& line);
    // A stable name for a pointer, so that logs compare across runs.
    std::string (*objectName)(const void* object);
};

inline constexpr const char* kCallLogEntry = "simtest_call_log";

// The test plug-in's call log; none without a plug-in. Looked up once per library.
inline const CallLog* call_log_entry() {
    static const CallLog* const log = from_entry<const CallLog>(kCallLogEntry);
    return log;
}

// Whether a logged call is to be written down now.
inline bool logging_calls() {
    const CallLog* log = call_log_entry();
    return log != nullptr && log->on();
}

// The log's name of a pointer; called only while the log is on.
inline std::string name_in_log(const void* object) {
    return call_log_entry()->objectName(object);
}

}  // namespace simplugin

// Logs one call; the line is built only while the test plug-in's log is on.
#define SIM_LOG_CALL(line)                               \
    do {                                                 \
        if (::simplugin::logging_calls()) {              \
            ::simplugin::call_log_entry()->append(line); \
        }                                                \
    } while (false)
