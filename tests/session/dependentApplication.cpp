// DEPENDENT.ARX: an application for session tests that depends on SAMPLE.ARX's service for
// as long as it is loaded, and adds the command BREAKS, which always fails.
#include <accmd.h>
#include <adslib.h>
#include <rxdlinkr.h>
#include <rxregsvc.h>
#include <rxsrvice.h>

#include <stdexcept>

#define DEPENDENT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const char* const kGroup = "DEPENDENT_COMMANDS";

// Null unless initialisation succeeded; while it is set, this module holds one dependency on the
// service and owes it one removeDependency.
AcRxService* gSample = nullptr;

AcEdCommandStack* commandStack() {
    return static_cast<AcEdCommandStack*>(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
}

int breaks() {
    throw std::runtime_error("BREAKS always fails");
}

}  // namespace

DEPENDENT_EXPORT int acrxEntryPoint(int msg, void* pkt) {
    switch (msg) {
        case AcRx::kInitAppMsg: {
            AcRxDictionary* services = acrxServiceDictionary;
            AcRxObject* sample = services != nullptr ? services->at("SAMPLE") : nullptr;
            // The type is checked before the cast below, and a refusal leaves here before a
            // dependency or a command exists, so nothing has to be undone.
            if (sample == nullptr || !sample->isKindOf(AcRxService::desc())) {
                acutPrintf("\nDEPENDENT.ARX needs SAMPLE.ARX.");
                return AcRx::kRetError;
            }
            gSample = static_cast<AcRxService*>(sample);
            gSample->addDependency();
            acrxDynamicLinker->unlockApplication(pkt);
            commandStack()->addCommand(kGroup, "BREAKS", "BREAKS", 0, breaks);
            break;
        }
        case AcRx::kUnloadAppMsg:
            // The command goes first, since its function pointer leads into this library and would
            // dangle once the library is unmapped.
            commandStack()->removeGroup(kGroup);
            if (gSample != nullptr) {
                gSample->removeDependency();
                // Cleared so that a second unload message could not release the dependency twice.
                gSample = nullptr;
            }
            break;
        default:
            break;
    }
    return AcRx::kRetOK;
}
