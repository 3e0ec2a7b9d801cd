// What the host run time and its test plug-in hand each other. The plug-in keeps the
// switches and records that only tests need and answers the host's hooks from them; the
// host hands the plug-in what only the host can do or see (bringing itself back to a fresh
// session, its reactors, its services, the LISP result).
#pragma once

#include <rxregsvc.h>

#include <string>
#include <vector>

#include "hostApi.h"
#include "testPlugin.h"

namespace simplugin {

// Asked by the host as it works.
struct HostHooks {
    // Whether acedDefun refuses the name, acedRegFunc the code.
    bool (*refuseDefun)(const char* name);
    bool (*refuseRegFunc)(int code);
    // Every text that applications print on the command line, as it is printed.
    void (*printed)(const std::string& text);
    void (*uiInitialised)();
};

// Offered by the host to the plug-in.
struct HostInternals {
    // Brings the host back to a fresh session: every application unloaded, the services in
    // the registry as the host put them there, one drawing open, no definitions, commands,
    // reactors or sinks.
    void (*resetSession)();
    // Unloads every application, the last loaded first, whatever keeps one loaded otherwise.
    void (*unloadAllApplications)();
    int (*sendMessage)(sim::host::Application& application, int msg);
    std::vector<AcEditorReactor*> (*editorReactors)();
    int (*serviceDependencies)(const std::string& name);
    int (*liveServices)();
    // The host's dictionaries, whose lookups through these are not logged.
    AcRxDictionary* (*registry)();
    AcRxDictionary* (*classDictionary)();
    sim::host::LispResult (*lispResult)();
    void (*setFunctionCode)(int code);
    HWND (*hostWindow)();
    // A text as a log line writes it.
    std::string (*quoted)(const std::string& text);
};

// The plug-in's entry: it keeps the host's offer and gives its hooks.
inline constexpr const char* kHostEntry = "simtest_host_plugin";

}  // namespace simplugin
