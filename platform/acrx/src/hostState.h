// The host run time's own state, shared by its sources.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hostsim.h"

namespace sim::host::detail {

class Registry;

struct HostState {
    std::unique_ptr<Registry> registry;
    std::unique_ptr<Registry> classDictionary;
    std::map<std::string, AcRxClass*> hiddenClasses;

    std::vector<std::unique_ptr<Application>> applications;
    Application* currentApplication = nullptr;  // the one handling a message now
    int drawings = 1;

    std::vector<LispDefinition> definitions;
    std::map<int, AcRxFunctionPtr> externalFunctions;
    int functionCode = 0;
    LispResult result;

    std::string transcript;
    std::function<void(const std::string&)> sink;

    std::vector<AcEditorReactor*> reactors;
    std::vector<Command> commands;

    std::set<std::string> failingDefunNames;
    std::set<int> failingRegFuncCodes;
    int uiInits = 0;
};

HostState& state();
// The text in capitals, as the host compares names of applications, functions and commands.
std::string upper(std::string text);
// Puts the host's own services and classes back into the registry.
void installServices();
// The host's own service objects; they live for the whole process.
AcRxObject* dynamicLinkerObject();
AcRxObject* editorObject();
AcRxObject* commandStackObject();
AcRxClass* hostClass(const char* name);
void print(const std::string& text);

// A dictionary kept by the host; lookups through at() made by others are logged.
class Registry : public AcRxDictionary {
  public:
    explicit Registry(std::string logName) : mLogName(std::move(logName)) {}
    AcRxObject* at(const char* key) const override;
    AcRxObject* atPut(const char* key, AcRxObject* object) override;
    AcRxObject* remove(const char* key) override;
    bool has(const char* key) const override;
    unsigned int numEntries() const override;
    // The host's own lookup, which is not logged.
    AcRxObject* get(const std::string& key) const;

  private:
    std::string mLogName;
    std::map<std::string, AcRxObject*> mEntries;
};

}  // namespace sim::host::detail
