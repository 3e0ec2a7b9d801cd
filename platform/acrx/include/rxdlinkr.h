// The host's dynamic linker: it loads and unloads application modules and keeps what they
// say of themselves.
#pragma once

#include <rxobject.h>

class ACRX_API AcRxDynamicLinker : public AcRxObject {
  public:
    AcRxClass* isA() const override;
    static AcRxClass* desc();

    // Loads a module: its library entry, kInitAppMsg, then kLoadDwgMsg for the drawing.
    virtual bool loadModule(const char* fileName, bool printit) = 0;
    // Unloads a module that has unlocked itself: kUnloadAppMsg, then the library goes.
    virtual bool unloadModule(const char* fileName, bool printit) = 0;
    // The application named by the message packet may be unloaded from now on.
    virtual bool unlockApplication(void* appId) const = 0;
    virtual bool lockApplication(void* appId) const = 0;
    virtual bool isApplicationLocked(const char* name) const = 0;
    // The application named by the message packet works with several drawings open.
    virtual bool registerAppMDIAware(void* appId) const = 0;
};

#define acrxDynamicLinker (static_cast<AcRxDynamicLinker*>(acrxSysRegistry()->at("DynamicLinker")))
