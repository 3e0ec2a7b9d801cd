// PROBE.ARX: the smallest application for the host run time's own tests. It registers the
// service PROBE, defines the LISP function probe in every drawing and answers every message
// kRetOK.
#include <adslib.h>
#include <rxdlinkr.h>
#include <rxsrvice.h>

#if defined(_WIN32)
#define PROBE_EXPORT extern "C" __declspec(dllexport)
#else
#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

PROBE_EXPORT int acrxEntryPoint(int msg, void* pkt) {
    switch (msg) {
        case AcRx::kInitAppMsg:
            acrxDynamicLinker->unlockApplication(pkt);
            acrxRegisterService("PROBE");
            break;
        case AcRx::kLoadDwgMsg:
            acedDefun("probe", 0);
            break;
        default:
            break;
    }
    return AcRx::kRetOK;
}
