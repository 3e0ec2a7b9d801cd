// The one door through which the module and the MFC stand-in reach the C library's
// allocation and file-reading functions. Each library that goes through it is linked with
// the linker's --wrap for these functions, so its ordinary calls of malloc, realloc, free,
// fopen and fgets arrive here. Without a test plug-in the door passes every call straight
// on; the plug-in's test allocator, while it is in, can make any of them fail.
#include <cstdlib>
#include <string>

#include "crtPlugin.h"
#include "testPlugin.h"

#if defined(_WIN32)
#define CRT_API __declspec(dllexport)
#else
#define CRT_API __attribute__((visibility("default")))
#endif

namespace {

// The hooks of the test allocator while it is in; none otherwise, and always none in a
// process without the test plug-in.
const simplugin::AllocatorHooks* hooks() {
    static const simplugin::AllocatorHooks* const* const slot =
        simplugin::from_entry<const simplugin::AllocatorHooks* const>(simplugin::kAllocatorEntry);
    return slot != nullptr ? *slot : nullptr;
}

}  // namespace

extern "C" {
CRT_API void* __wrap_malloc(std::size_t size) {
    const simplugin::AllocatorHooks* h = hooks();
    return h != nullptr ? h->allocate(size) : std::malloc(size);
}

CRT_API void* __wrap_realloc(void* block, std::size_t size) {
    const simplugin::AllocatorHooks* h = hooks();
    return h != nullptr ? h->reallocate(block, size) : std::realloc(block, size);
}

CRT_API void __wrap_free(void* block) {
    const simplugin::AllocatorHooks* h = hooks();
    if (h != nullptr) {
        h->release(block);
    } else {
        std::free(block);
    }
}

CRT_API FILE* __wrap_fopen(const char* path, const char* mode) {
    SIM_LOG_CALL(std::string("fopen(\"") + path + "\", \"" + mode + "\")");
    return std::fopen(path, mode);
}

CRT_API char* __wrap_fgets(char* buffer, int size, FILE* stream) {
    const simplugin::AllocatorHooks* h = hooks();
    return h != nullptr ? h->readLine(buffer, size, stream) : std::fgets(buffer, size, stream);
}
}
