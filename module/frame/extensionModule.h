// The module's attachment to MFC as an extension library.
#pragma once

#include <afxdllx.h>

class CExtensionModuleState {
  public:
    // Attaches the module to MFC and links it into MFC's resource chain. Nonzero when the
    // module is attached after the call; FALSE without change when it already was.
    BOOL attachModule(HINSTANCE instance);
    // Ends the attachment, if there is one.
    void detachModule();

    BOOL mAttached;
    HINSTANCE mDefaultResource;
    HINSTANCE mModuleResource;
    AFX_EXTENSION_MODULE mModule;
};
