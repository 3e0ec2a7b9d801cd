// Makes the module's own instance MFC's current resource handle for as long as it lives.
#pragma once

#include <windows.h>

class CResourceOverride {
  public:
    CResourceOverride();
    // Puts back the handle that was current at construction, whatever is current now.
    virtual ~CResourceOverride();

  private:
    HINSTANCE mSavedResource;

    CResourceOverride(const CResourceOverride&) = delete;
    CResourceOverride& operator=(const CResourceOverride&) = delete;
};
