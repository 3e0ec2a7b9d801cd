// The host's services: objects that an application registers by name so that others can
// depend on it. The host tells the registering application when the first dependency on
// its service comes (kDependencyMsg) and when the last one goes (kNoDependencyMsg), and
// does not unload it while anything depends on it.
#pragma once

#include <rxregsvc.h>

class ACRX_API AcRxService : public AcRxObject {
  public:
    AcRxService() = default;
    // The host forgets a service that its application destroys.
    ~AcRxService() override;
    AcRxClass* isA() const override;
    static AcRxClass* desc();

    // The host keeps the dependencies with the application that added each, so that an
    // application's go when it is unloaded.
    int dependencyCount() const;
    virtual void addDependency();
    virtual void removeDependency();
    // True when nothing depends on the service.
    virtual bool unloadable() const { return dependencyCount() == 0; }
};

// The registry key of the dictionary where services are kept by name.
#define ACRX_SERVICE_DICTIONARY "ServiceDictionary"
#define acrxServiceDictionary \
    (static_cast<AcRxDictionary*>(acrxSysRegistry()->at(ACRX_SERVICE_DICTIONARY)))

// Registers a service under the name for the application handling a message now, and gives
// it; the one already registered under the name when there is one. The application may
// remove it from the service dictionary and delete it when it unloads; the host destroys
// what is left of its services after kUnloadAppMsg, unless something still depends on them.
extern "C" ACRX_API AcRxObject* acrxRegisterService(const char* serviceName);
extern "C" ACRX_API bool acrxServiceIsRegistered(const char* serviceName);
