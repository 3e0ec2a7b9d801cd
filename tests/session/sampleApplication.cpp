// SAMPLE.ARX: a second application for session tests. It adds the command HELLO to the
// host's command stack, defines LISP functions that give each kind of LISP result, and
// registers the service SAMPLE that other applications may depend on.
#include <accmd.h>
#include <adslib.h>
#include <rxdlinkr.h>
#include <rxregsvc.h>
#include <rxsrvice.h>

#define SAMPLE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const char* const kGroup = "SAMPLE_COMMANDS";

// The functions, by function code.
const char* const kFunctions[] = {"sample-void", "sample-nil", "sample-int", "sample-text"};

AcEdCommandStack* commandStack() {
    return static_cast<AcEdCommandStack*>(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
}

int hello() {
    acutPrintf("\nHello from SAMPLE.ARX.");
    return RTNORM;
}

void invoke() {
    switch (acedGetFunCode()) {
        case 0:
            acedRetVoid();
            break;
        case 1:
            acedRetNil();
            break;
        case 2:
            acedRetInt(42);
            break;
        case 3:
            acedRetStr("\xC7\xD1\xB1\xDB");  // "Korean" in Korean, in code page 949
            break;
        default:
            acutPrintf("\nUnknown subroutine!");
    }
}

}  // namespace

SAMPLE_EXPORT int acrxEntryPoint(int msg, void* pkt) {
    switch (msg) {
        case AcRx::kInitAppMsg:
            acrxDynamicLinker->unlockApplication(pkt);
            commandStack()->addCommand(kGroup, "HELLO", "HELLO", 0, hello);
            acrxRegisterService("SAMPLE");
            acedPrompt("\nSAMPLE.ARX started.");
            break;
        case AcRx::kLoadDwgMsg:
            for (int code = 0; code < 4; ++code) {
                acedDefun(kFunctions[code], code);
            }
            break;
        case AcRx::kInvkSubrMsg:
            invoke();
            break;
        case AcRx::kUnloadAppMsg:
            commandStack()->removeGroup(kGroup);
            delete acrxServiceDictionary->remove("SAMPLE");
            break;
        default:
            break;
    }
    return AcRx::kRetOK;
}
