// The loader helpers of a Windows build, where Windows itself loads libraries and calls
// their entries.
#include <string>

#include "win32sim.h"

namespace sim::win32 {

std::string last_error_text() {
    return "Windows error " + std::to_string(GetLastError());
}

// Windows delivers thread notifications itself.
void notify_thread(HMODULE, bool) {}

int load_count(HMODULE module) {
    return module != nullptr ? 1 : 0;
}

}  // namespace sim::win32
