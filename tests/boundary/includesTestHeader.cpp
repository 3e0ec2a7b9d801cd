// Module code that reaches for a host program's or a test's header, with the header's
// folder on its include path: the build must stop at the header.
#include <hostsim.h>

void probe() {
    sim::host::reset();
}
