// The two ways control enters the module: the library entry and acrxEntryPoint.
#include <acui.h>

#include "hostServices.h"
#include "moduleObjects.h"

// The library entry never refuses the attachment.
TORVEL_LIBRARY_ENTRY BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    switch (reason) {
        case DLL_PROCESS_ATTACH:
            gModuleInstance = instance;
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

TORVEL_EXPORT int acrxEntryPoint(int msg, void* pkt) {
    return gApp.dispatchMessage(msg, pkt);
}

TORVEL_EXPORT void _SetacrxPtp() {}
