#include "frame/extensionModule.h"

#include <new>

BOOL CExtensionModuleState::attachModule(HINSTANCE instance) {
    if (mAttached) {
        return FALSE;
    }
    mAttached = AfxInitExtensionModule(mModule, instance);
    if (mAttached) {
        mDefaultResource = AfxGetModuleState()->m_hCurrentResourceHandle;
        mModuleResource = instance;
        // MFC owns the link from now on; when it cannot be made, the attachment stands
        // without it.
        new (std::nothrow) CDynLinkLibrary(mModule, FALSE);
    }
    return mAttached;
}

void CExtensionModuleState::detachModule() {
    if (mAttached) {
        AfxTermExtensionModule(mModule, FALSE);
        mAttached = 0;
    }
}
