// The loader: LoadLibraryA and FreeLibrary over dlopen and dlclose, calling the library's
// entry with process attach and detach as Windows does.
#include <dlfcn.h>

#include <map>
#include <string>

#include "win32api.h"

namespace {

constexpr DWORD kErrorModNotFound = 126;
constexpr DWORD kErrorProcNotFound = 127;
constexpr DWORD kErrorDllInitFailed = 1114;

struct Loaded {
    void* handle;
    int count;
};

struct LoaderState {
    std::map<HMODULE, Loaded> modules;
    DWORD lastError = 0;
    std::string lastErrorText;
};

LoaderState& state() {
    static LoaderState instance;
    return instance;
}

void setError(DWORD code, std::string text) {
    state().lastError = code;
    state().lastErrorText = std::move(text);
}

DllEntryProc entryOf(void* handle) {
    void* symbol = dlsym(handle, sim::win32::kLibraryEntryName);
    return reinterpret_cast<DllEntryProc>(symbol);
}

}  // namespace

extern "C" {

HMODULE WINAPI LoadLibraryA(LPCSTR fileName) {
    void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        std::string text = why != nullptr ? why : "cannot open the library";
        // dlerror names the file first; whoever asked for it names it already, as Windows'
        // own texts leave it out.
        std::string named = std::string(fileName != nullptr ? fileName : "") + ": ";
        if (text.compare(0, named.size(), named) == 0) {
            text.erase(0, named.size());
        }
        setError(kErrorModNotFound, std::move(text));
        return nullptr;
    }
    // The instance handle is the loader's own handle for the library: distinct for every
    // library loaded at the same time, as Windows' base addresses are.
    HMODULE module = reinterpret_cast<HMODULE>(handle);
    auto found = state().modules.find(module);
    if (found != state().modules.end()) {
        // The loader counts the loads itself; dlopen's own count stays at one.
        dlclose(handle);
        ++found->second.count;
        return module;
    }
    if (DllEntryProc entry = entryOf(handle); entry != nullptr) {
        if (!entry(module, DLL_PROCESS_ATTACH, nullptr)) {
            entry(module, DLL_PROCESS_DETACH, nullptr);
            dlclose(handle);
            setError(kErrorDllInitFailed, "the library's entry refused the attachment");
            return nullptr;
        }
    }
    state().modules.emplace(module, Loaded{handle, 1});
    return module;
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName) {
    auto found = state().modules.find(module);
    if (found == state().modules.end()) {
        setError(kErrorModNotFound, "the library is not loaded");
        return nullptr;
    }
    void* symbol = dlsym(found->second.handle, procName);
    if (symbol == nullptr) {
        setError(kErrorProcNotFound, std::string("the library exports no ") + procName);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL WINAPI FreeLibrary(HMODULE module) {
    auto found = state().modules.find(module);
    if (found == state().modules.end()) {
        setError(kErrorModNotFound, "the library is not loaded");
        return FALSE;
    }
    if (--found->second.count > 0) {
        return TRUE;
    }
    void* handle = found->second.handle;
    state().modules.erase(found);
    if (DllEntryProc entry = entryOf(handle); entry != nullptr) {
        entry(module, DLL_PROCESS_DETACH, nullptr);
    }
    dlclose(handle);
    return TRUE;
}

DWORD WINAPI GetLastError() {
    return state().lastError;
}

}  // extern "C"

namespace sim::win32 {

std::string last_error_text() {
    return state().lastErrorText;
}

void notify_thread(HMODULE module, bool attach) {
    auto found = state().modules.find(module);
    if (found == state().modules.end()) {
        return;
    }
    if (DllEntryProc entry = entryOf(found->second.handle); entry != nullptr) {
        entry(module, attach ? DLL_THREAD_ATTACH : DLL_THREAD_DETACH, nullptr);
    }
}

}  // namespace sim::win32
