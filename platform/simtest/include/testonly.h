// Included by every header that the platform offers host programs and tests beside the
// real platform's names. The module's own code is compiled with TORVEL_MODULE_CODE, so
// that reaching for one of them there stops the build.
#pragma once

#if defined(TORVEL_MODULE_CODE)
#error "test-only header: the module's code sees only the names of the real platform"
#endif
