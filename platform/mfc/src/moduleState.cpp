#include <afxwin.h>

#include "mfcPlugin.h"

namespace {

struct MfcState {
    AFX_MODULE_STATE moduleState{};
};

MfcState& state() {
    static MfcState instance;
    return instance;
}

}  // namespace

AFX_MODULE_STATE* AfxGetModuleState() {
    return &state().moduleState;
}

HINSTANCE AfxGetResourceHandle() {
    return state().moduleState.m_hCurrentResourceHandle;
}

void AfxSetResourceHandle(HINSTANCE resource) {
    state().moduleState.m_hCurrentResourceHandle = resource;
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& module, HMODULE instance) {
    SIM_LOG_CALL("AfxInitExtensionModule(" + simplugin::name_in_log(instance) + ")");
    const simplugin::MfcHooks* hooks = simplugin::mfc_hooks();
    if (hooks != nullptr && hooks->refuseExtensionModule()) {
        return FALSE;
    }
    if (!module.bInitialized) {
        module.hModule = instance;
        module.hResource = instance;
        module.bInitialized = TRUE;
        if (hooks != nullptr) {
            hooks->extensionAttached(+1);
        }
    }
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& module, BOOL bAll) {
    SIM_LOG_CALL("AfxTermExtensionModule(" + simplugin::name_in_log(module.hModule) + ")");
    // Every resource-chain link of this library goes, as MFC frees them at detach.
    AFX_MODULE_STATE& moduleState = state().moduleState;
    CDynLinkLibrary** link = &moduleState.m_libraryList;
    while (*link != nullptr) {
        CDynLinkLibrary* library = *link;
        if (bAll || library->m_hModule == module.hModule) {
            *link = library->m_pNextDLL;
            library->m_pNextDLL = nullptr;
            delete library;
        } else {
            link = &library->m_pNextDLL;
        }
    }
    if (module.bInitialized) {
        module.bInitialized = FALSE;
        if (const simplugin::MfcHooks* hooks = simplugin::mfc_hooks(); hooks != nullptr) {
            hooks->extensionAttached(-1);
        }
    }
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& module, BOOL bSystem)
    : m_hModule(module.hModule), m_hResource(module.hResource), m_bSystem(bSystem) {
    SIM_LOG_CALL("CDynLinkLibrary(" + simplugin::name_in_log(module.hModule) + ")");
    AFX_MODULE_STATE& moduleState = state().moduleState;
    m_pNextDLL = moduleState.m_libraryList;
    moduleState.m_libraryList = this;
}

CDynLinkLibrary::~CDynLinkLibrary() {
    CDynLinkLibrary** link = &state().moduleState.m_libraryList;
    // The search may end at null, because a detach unhooks the link before deleting it.
    while (*link != nullptr && *link != this) {
        link = &(*link)->m_pNextDLL;
    }
    if (*link == this) {
        *link = m_pNextDLL;
    }
}
