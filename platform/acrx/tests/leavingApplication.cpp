// LEAVING.ARX: an application for the host run time's own tests that depends on PROBE.ARX's
// service from its start-up on and is unloaded without letting go of it.
#include <rxdlinkr.h>
#include <rxsrvice.h>

#if defined(_WIN32)
#define LEAVING_EXPORT extern "C" __declspec(dllexport)
#else
#define LEAVING_EXPORT extern "C" __attribute__((visibility("default")))
#endif

LEAVING_EXPORT int acrxEntryPoint(int msg, void* pkt) {
    if (msg == AcRx::kInitAppMsg) {
        AcRxObject* probe = acrxServiceDictionary->at("PROBE");
        if (probe == nullptr || !probe->isKindOf(AcRxService::desc())) {
            return AcRx::kRetError;
        }
        static_cast<AcRxService*>(probe)->addDependency();
        acrxDynamicLinker->unlockApplication(pkt);
    }
    return AcRx::kRetOK;
}
