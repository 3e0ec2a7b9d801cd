/*
 * Keeps one process-wide module state and plays out how extension libraries attach to it and
 * detach. Attaching fills the caller's record with the module handle; a CDynLinkLibrary built from
 * that record copies the handles and puts itself at the head of the resource chain. Detaching
 * finds the links by that same handle, so the record has to be filled before a link is built from
 * it.
 */
#include <afxwin.h>

#include "crtsim.h"
#include "mfcsim.h"

namespace {

struct MfcState {
    AFX_MODULE_STATE moduleState{};
    bool refuseExtensions = false;
    int attachedExtensions = 0;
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
    SIM_LOG_CALL("AfxInitExtensionModule(" + sim::object_name(instance) + ")");
    if (state().refuseExtensions) {
        return FALSE;
    }
    // A record that is already initialized is accepted again without being counted twice, so one
    // detach balances it.
    if (!module.bInitialized) {
        module.hModule = instance;
        module.hResource = instance;
        module.bInitialized = TRUE;
        ++state().attachedExtensions;
    }
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& module, BOOL bAll) {
    SIM_LOG_CALL("AfxTermExtensionModule(" + sim::object_name(module.hModule) + ")");
    // Every resource-chain link of this library goes, as MFC frees them at detach.
    AFX_MODULE_STATE& moduleState = state().moduleState;
    // link points at the pointer that leads to the current node, so the head needs no special
    // case. In a chain C, B, A where only B matches, C's next pointer becomes A and link stays put
    // to examine A.
    CDynLinkLibrary** link = &moduleState.m_libraryList;
    while (*link != nullptr) {
        CDynLinkLibrary* library = *link;
        if (bAll || library->m_hModule == module.hModule) {
            *link = library->m_pNextDLL;
            // The node is already out of the chain here, so its destructor searches, finds nothing
            // and leaves the other links alone.
            library->m_pNextDLL = nullptr;
            delete library;
        } else {
            link = &library->m_pNextDLL;
        }
    }
    // The flag keeps a repeated detach from lowering the count again.
    if (module.bInitialized) {
        module.bInitialized = FALSE;
        --state().attachedExtensions;
    }
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& module, BOOL bSystem)
    : m_hModule(module.hModule), m_hResource(module.hResource), m_bSystem(bSystem) {
    SIM_LOG_CALL("CDynLinkLibrary(" + sim::object_name(module.hModule) + ")");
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

namespace sim::mfc {

void refuse_extension_modules(bool refuse) {
    state().refuseExtensions = refuse;
}

int resource_chain_length() {
    int length = 0;
    for (CDynLinkLibrary* library = state().moduleState.m_libraryList; library != nullptr;
         library = library->m_pNextDLL) {
        ++length;
    }
    return length;
}

int attached_extension_count() {
    return state().attachedExtensions;
}

void reset() {
    // Each delete moves the head on, because the destructor unlinks the object; the loop ends only
    // through that. The chain must be emptied before the state is overwritten, or the links would
    // be lost.
    while (state().moduleState.m_libraryList != nullptr) {
        delete state().moduleState.m_libraryList;
    }
    state().moduleState = AFX_MODULE_STATE{};
    state().refuseExtensions = false;
    state().attachedExtensions = 0;
}

}  // namespace sim::mfc
