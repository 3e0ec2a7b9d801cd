// MFC's module state, its current resource handle, and the extension-library attachment.
#pragma once

#include <afx.h>
#include <afxcoll.h>

class CDynLinkLibrary;

struct AFX_API AFX_EXTENSION_MODULE {
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
    void* pFirstSharedClass;
    void* pFirstSharedFactory;
};

struct AFX_API AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle;
    HINSTANCE m_hCurrentResourceHandle;
    CDynLinkLibrary* m_libraryList;  // the resource chain, newest first
};

AFX_API AFX_MODULE_STATE* AfxGetModuleState();
AFX_API HINSTANCE AfxGetResourceHandle();
AFX_API void AfxSetResourceHandle(HINSTANCE resource);

// Accepts a library as an MFC extension library: nonzero on success.
AFX_API BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module);
// Releases what MFC holds for the library, its resource-chain objects among them.
AFX_API void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// A link in MFC's resource chain for one extension library. Constructing one links it
// into the module state's chain; from then on MFC owns it.
class AFX_API CDynLinkLibrary : public CObject {
  public:
    CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    ~CDynLinkLibrary() override;

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
    CDynLinkLibrary* m_pNextDLL;
};
