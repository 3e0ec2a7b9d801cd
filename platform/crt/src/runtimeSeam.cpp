// The one door through which the module and the MFC stand-in reach the C library's
// allocation and file-reading functions. Each library that goes through it is linked with
// the linker's --wrap for these functions, so its ordinary calls of malloc, realloc, free,
// fopen and fgets arrive here. Without hooks the door passes every call straight on; a
// test allocator plugged in through install_hooks can make any of them fail.
#include <cstdlib>

#include "crtsim.h"

namespace sim::crt {
namespace {

const Hooks* gHooks = nullptr;

}  // namespace

void install_hooks(const Hooks* hooks) {
    gHooks = hooks;
}

}  // namespace sim::crt

using sim::crt::gHooks;

extern "C" {
CRT_API void* __wrap_malloc(std::size_t size) {
    return gHooks != nullptr ? gHooks->allocate(size) : std::malloc(size);
}

CRT_API void* __wrap_realloc(void* block, std::size_t size) {
    return gHooks != nullptr ? gHooks->reallocate(block, size) : std::realloc(block, size);
}

CRT_API void __wrap_free(void* block) {
    if (gHooks != nullptr) {
        gHooks->release(block);
    } else {
        std::free(block);
    }
}

CRT_API FILE* __wrap_fopen(const char* path, const char* mode) {
    SIM_LOG_CALL(std::string("fopen(\"") + path + "\", \"" + mode + "\")");
    return std::fopen(path, mode);
}

CRT_API char* __wrap_fgets(char* buffer, int size, FILE* stream) {
    return gHooks != nullptr ? gHooks->readLine(buffer, size, stream)
                             : std::fgets(buffer, size, stream);
}
}
