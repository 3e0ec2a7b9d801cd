// Module code that reaches for a test plug-in's header, with the header's folder on its
// include path: the build must stop at the header.
#include <simtestHost.h>

void probe() {
    simtest::host::reset();
}
