// The services that applications register, and the dependencies on them that the host
// reports to the registering application.
#include <algorithm>
#include <iterator>

#include "hostState.h"

using host_runtime::state;

namespace host_runtime {
namespace {

// Keeps the list of registered services and, for each service object, the applications that depend
// on it. Adding or removing a dependency records the application that is handling a message, and
// the service's owner is told only when the first dependency arrives or the last one goes. A
// service's destructor takes it out of the dictionary, the list and the dependency map, so code
// that destroys several gathers the objects first and deletes them after its loop.
Service* serviceOf(const AcRxService* object) {
    for (Service& service : state().services) {
        if (service.object == object) {
            return &service;
        }
    }
    return nullptr;
}

// Tells the application that registered the service of a change in whether anything
// depends on it.
void tellOwner(const AcRxService* object, int msg) {
    Service* service = serviceOf(object);
    if (service != nullptr && service->owner != nullptr) {
        sendMessage(*service->owner, msg);
    }
}

}  // namespace

void dropServices(Application* owner) {
    std::vector<AcRxService*> destroyed;
    for (Service& service : state().services) {
        if (service.owner != owner) {
            continue;
        }
        if (lookup(*state().serviceDictionary, service.name) == service.object) {
            state().serviceDictionary->remove(service.name.c_str());
        }
        if (service.object->dependencyCount() > 0) {
            // Only the host's end unloads a needed application; whoever depends on the
            // service may still drop its dependency, so the object stays, with no one to tell.
            service.owner = nullptr;
        } else {
            destroyed.push_back(service.object);
        }
    }
    for (AcRxService* object : destroyed) {
        delete object;
    }
}

void dropAllServices() {
    std::vector<AcRxService*> destroyed;
    for (Service& service : state().services) {
        // Taken whatever its owner or its dependencies, unlike in dropServices.
        destroyed.push_back(service.object);
    }
    for (AcRxService* object : destroyed) {
        delete object;
    }
}

void dropDependencies(const Application* application) {
    std::vector<const AcRxService*> released;
    for (auto& [object, dependents] : state().dependencies) {
        std::size_t before = dependents.size();
        dependents.erase(std::remove(dependents.begin(), dependents.end(), application),
                         dependents.end());
        // A list that was empty before is passed over, because its owner heard when it emptied.
        // With dependents A, B, A, dropping A leaves B and tells nobody; dropping B then empties
        // the list and the owner is told.
        if (before > 0 && dependents.empty()) {
            released.push_back(object);
        }
    }
    // Told once the map is left alone: an owner may destroy its service as it hears it.
    for (const AcRxService* object : released) {
        tellOwner(object, AcRx::kNoDependencyMsg);
    }
}

bool needed(const Application* application) {
    for (const Service& service : state().services) {
        if (service.owner == application && service.object->dependencyCount() > 0) {
            return true;
        }
    }
    return false;
}

}  // namespace host_runtime

AcRxService::~AcRxService() {
    auto& services = state().services;
    for (const auto& service : services) {
        if (service.object == this && state().serviceDictionary &&
            host_runtime::lookup(*state().serviceDictionary, service.name) == this) {
            state().serviceDictionary->remove(service.name.c_str());
        }
    }
    services.erase(std::remove_if(services.begin(), services.end(),
                                  [this](auto& service) { return service.object == this; }),
                   services.end());
    state().dependencies.erase(this);
}

int AcRxService::dependencyCount() const {
    // find() keeps a mere question from adding an empty entry to the map.
    auto found = state().dependencies.find(this);
    return found != state().dependencies.end() ? static_cast<int>(found->second.size()) : 0;
}

AcRxClass* AcRxService::isA() const {
    return desc();
}
AcRxClass* AcRxService::desc() {
    return host_runtime::hostClass("AcRxService");
}

void AcRxService::addDependency() {
    SIM_LOG_CALL("addDependency(" + simplugin::name_in_log(this) + ")");
    std::vector<sim::host::Application*>& dependents = state().dependencies[this];
    dependents.push_back(state().currentApplication);
    if (dependents.size() == 1) {
        host_runtime::tellOwner(this, AcRx::kDependencyMsg);
    }
}

// Removes a dependency of the application handling a message now, or else the one added
// last.
void AcRxService::removeDependency() {
    SIM_LOG_CALL("removeDependency(" + simplugin::name_in_log(this) + ")");
    auto found = state().dependencies.find(this);
    if (found == state().dependencies.end() || found->second.empty()) {
        return;
    }
    std::vector<sim::host::Application*>& dependents = found->second;
    auto own = std::find(dependents.rbegin(), dependents.rend(), state().currentApplication);
    dependents.erase(own != dependents.rend() ? std::next(own).base()
                                              : std::prev(dependents.end()));
    if (dependents.empty()) {
        host_runtime::tellOwner(this, AcRx::kNoDependencyMsg);
    }
}

extern "C" {

AcRxObject* acrxRegisterService(const char* serviceName) {
    SIM_LOG_CALL("acrxRegisterService(" + host_runtime::quoted(serviceName) + ")");
    acrxSysRegistry();
    auto& s = state();
    if (AcRxObject* registered = host_runtime::lookup(*s.serviceDictionary, serviceName);
        registered != nullptr) {
        return registered;
    }
    host_runtime::Service service;
    service.name = serviceName;
    service.object = new AcRxService;
    service.owner = s.currentApplication;
    s.serviceDictionary->atPut(serviceName, service.object);
    s.services.push_back(service);
    return service.object;
}

bool acrxServiceIsRegistered(const char* serviceName) {
    acrxSysRegistry();
    return host_runtime::lookup(*state().serviceDictionary, serviceName) != nullptr;
}

}  // extern "C"

namespace sim::host {}  // namespace sim::host

namespace host_runtime {

int liveServices() {
    return static_cast<int>(state().services.size());
}

int serviceDependencies(const std::string& name) {
    acrxSysRegistry();
    AcRxObject* object = lookup(*state().serviceDictionary, name);
    return object != nullptr ? static_cast<AcRxService*>(object)->dependencyCount() : -1;
}

}  // namespace host_runtime
