/*
 * Swaps MFC's resource handle in the constructor and back in the destructor, so nested overrides
 * must end in reverse order.
 */
#include "history/resourceOverride.h"

#include <afxwin.h>

#include "host/moduleInstance.h"

CResourceOverride::CResourceOverride()
    : mSavedResource(AfxGetModuleState()->m_hCurrentResourceHandle) {
    AfxGetModuleState()->m_hCurrentResourceHandle = gModuleInstance;
}

CResourceOverride::~CResourceOverride() {
    AfxGetModuleState()->m_hCurrentResourceHandle = mSavedResource;
}
