// The host run time's own state, shared by its sources.
#pragma once

#include <rxsrvice.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hostApi.h"
#include "hostPlugin.h"

// The host run time's own workings, behind its API for host programs, which they implement.
namespace host_runtime {

using namespace sim::host;

// What the host does and sees beside its API for host programs: its own sources', and what
// it offers its test plug-in (hostPlugin.h).
void resetSession();
void unloadAllApplications();
// Sends one message to an application and gives its answer.
int sendMessage(Application& application, int msg);
// The text of a message code, "kLoadDwgMsg"; of an answer code, "kRetOK".
std::string messageName(int msg);
std::string answerName(int answer);
std::vector<AcEditorReactor*> editorReactors();
// How many dependencies the service registered under the name has; -1 when there is none.
int serviceDependencies(const std::string& name);
// How many service objects the host keeps: those registered, and those that an unloaded
// application left to a dependent.
int liveServices();
// The LISP result that the last function set; kNone when it set none.
LispResult lispResult();
// The function code that acedGetFunCode gives from now on.
void setFunctionCode(int code);
// The host's main window, which adsw_acadMainWnd gives: a stand-in of its own unless the
// host program gave its real window.
HWND hostWindow();
// Writes a text for a log line: printable ASCII as it is, the rest as escapes.
std::string quoted(const std::string& text);

// An open drawing and the LISP definitions made in it.
struct Drawing {
    std::string name;
    std::vector<LispDefinition> definitions;
};

// A service registered through acrxRegisterService, and the application that registered it.
struct Service {
    std::string name;
    AcRxService* object = nullptr;  // the host's to destroy, unless its application does
    Application* owner = nullptr;   // none when registered outside any message
};

struct HostState {
    // The host's dictionaries, whose lookups through at() made by others are logged.
    std::unique_ptr<AcRxDictionary> registry;
    std::unique_ptr<AcRxDictionary> classDictionary;
    std::unique_ptr<AcRxDictionary> serviceDictionary;

    std::vector<std::unique_ptr<Application>> applications;
    Application* currentApplication = nullptr;  // the one handling a message now
    std::vector<Service> services;
    // The dependencies on each service object, one for each addDependency, by the
    // application that added it (none when outside any message).
    std::map<const AcRxService*, std::vector<Application*>> dependencies;

    std::vector<std::unique_ptr<Drawing>> drawings;  // open, in the order they were opened
    Drawing* currentDrawing = nullptr;
    int drawingsOpened = 0;  // numbers the new drawings' names

    std::map<int, AcRxFunctionPtr> externalFunctions;
    int functionCode = 0;
    LispResult result;

    std::function<void(const std::string&)> sink;
    std::function<void(const std::string&)> trace;

    std::vector<AcEditorReactor*> reactors;
    std::vector<Command> commands;

    HWND mainWindow = nullptr;  // the host program's window, when it gave one
};

HostState& state();
// The test plug-in's hooks; none in a process without the plug-in.
const simplugin::HostHooks* plugin();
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
// Hands a line to the trace sink, when there is one.
void trace(const std::string& line);
bool tracing();
// The current drawing's definitions; none when no drawing is open.
std::vector<LispDefinition>* currentDefinitions();
// The reactors to send a notification to, after the trace has shown it.
std::vector<AcEditorReactor*> notifying(const std::string& notification);
// Sends every reactor a notification, shown in the trace as the text names it.
template <typename... Args>
void notify(const std::string& notification, void (AcEditorReactor::*handler)(Args...),
            Args... args) {
    for (AcEditorReactor* reactor : notifying(notification)) {
        (reactor->*handler)(args...);
    }
}
// The notifications that start a line, which the command line's loop sends.
void fireCommandWillStart(const char* name);
void fireLispWillStart(const char* firstLine);
// Sends kLoadDwgMsg to a newly loaded application in every open drawing, each current in
// turn, so that its LISP functions are defined in all of them.
void loadInEveryDrawing(Application& application);
// Opens the first drawing of a fresh host.
void openFirstDrawing();
// Takes the application's services out of the service dictionary and destroys those that
// nothing depends on; none destroys every service there is.
void dropServices(Application* owner);
void dropAllServices();
// Whether another application depends on a service of this one.
bool needed(const Application* application);
// Takes away the dependencies that the application added and never removed; the owners
// of the services that nothing depends on any more hear kNoDependencyMsg.
void dropDependencies(const Application* application);

// The host's own lookup in one of its dictionaries, which is not logged.
AcRxObject* lookup(const AcRxDictionary& dictionary, const std::string& key);

}  // namespace host_runtime
