// The ways control enters the module: the library entry and the host's three exports.
#include "frame/moduleEntry.h"

#include <acui.h>

#include "frame/moduleObjects.h"
#include "host/apiVersion.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    switch (reason) {
        case DLL_PROCESS_ATTACH:
            gModuleInstance = instance;
            // AcUi builds on MFC, so the module is attached to MFC before InitAcUiDLL runs.
            gExtensionModule.attachModule(instance);
            InitAcUiDLL();
            break;
        case DLL_PROCESS_DETACH:
            gExtensionModule.detachModule();
            break;
        default:
            break;
    }
    return TRUE;
}

int acrxEntryPoint(int msg, void* pkt) {
    // The host receives mResult as the handler left it, and pkt goes on unread because its meaning
    // depends on msg.
    return gApp.dispatchMessage(msg, pkt);
}

void _SetacrxPtp() {}

int acrxGetApiVersion(int version) {
    return answerApiVersion(version);
}
