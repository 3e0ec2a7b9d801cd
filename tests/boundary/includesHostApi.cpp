// Module code that reaches for the host API for host programs, with the header's folder on
// its include path: the build must stop at the header.
#include <hostApi.h>

void probe() {
    sim::host::drawing_count();
}
