// The stand-in host run time's API for host programs such as cadhost, beside the host's own
// names: loading applications and sending them messages, drawings, the command line's
// loop, calling the LISP functions that applications define, and the sinks that show what
// they print and what the host sends them. It ships with the host run time; what only
// tests need (switches that make a service fail, the records of what was printed and
// returned, a reset) is the test plug-in's, in simtestHost.h.
#pragma once

#if defined(TORVEL_MODULE_CODE)
#error "host program header: the module's code sees only the names of the real platform"
#endif

#include <accmd.h>
#include <aced.h>
#include <adslib.h>
#include <rxdlinkr.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace sim::host {

// A module that the dynamic linker has loaded. Its address is the packet of every message
// the host sends it.
struct Application {
    std::string name;  // the file name without its folder, in capitals: "TORVEL.ARX"
    std::string path;
    HMODULE module = nullptr;
    AcRxEntryPointProc entryPoint = nullptr;
    bool unlocked = false;
    bool mdiAware = false;
};

struct LispResult {
    enum Kind { kNone, kNil, kVoid, kString, kInt };
    Kind kind = kNone;
    std::string text;
    int value = 0;
};

struct LispDefinition {
    std::string name;  // as the application spelled it
    int code = 0;
    Application* application = nullptr;  // none when defined outside any message
};

struct Command {
    std::string group;
    std::string globalName;
    std::string localName;
    int flags = 0;
    AcRxFunctionPtr function = nullptr;
    int code = 0;
};

// --- Applications ---------------------------------------------------------------------
// Loads the module at path as the dynamic linker does; false with a reason when it fails.
// The path is the system's: UTF-8 on Windows, whatever the system's code page; bytes as
// they are on POSIX. The application's name is the path's last part.
ACRX_API bool load_application(const std::string& path, std::string* why = nullptr);
// Unloads the named application (file name, any case); false with a reason when it fails:
// it is locked, another application depends on a service of its, or it refuses.
ACRX_API bool unload_application(const std::string& name, std::string* why = nullptr);
ACRX_API std::vector<Application*> applications();
ACRX_API Application* find_application(const std::string& name);
// Sends one message to every application, in the order they were loaded.
ACRX_API void broadcast_message(int msg);
// --- Drawings -------------------------------------------------------------------------
// A fresh host has one drawing open, Drawing1. Each drawing keeps its own LISP definitions;
// the applications are loaded once for all of them.

// Opens a drawing of the name, or a new one named DrawingN when the name is empty, and makes
// it current; every application hears kLoadDwgMsg in it. Gives its name; empty when a
// drawing of that name (in any case) is open already.
ACRX_API std::string open_drawing(const std::string& name = {});
// Closes the current drawing: the reactors hear beginClose, every application hears
// kUnloadDwgMsg, and its LISP definitions go. The drawing opened last among those left
// becomes current. False when no drawing is open.
ACRX_API bool close_drawing();
// Makes the open drawing of the name (any case) current; false when none is open under it.
ACRX_API bool switch_drawing(const std::string& name);
// The open drawings' names, in the order they were opened.
ACRX_API std::vector<std::string> drawings();
// The current drawing's name; empty when no drawing is open.
ACRX_API std::string current_drawing();
// How many drawings are open.
ACRX_API int drawing_count();
// Ends the host as END (kEndMsg) or QUIT (kPreQuitMsg, then kQuitMsg) does, after the
// reactors heard beginQuit: then every drawing closes and every application is unloaded.
ACRX_API void end_host(bool quit);

// --- LISP -----------------------------------------------------------------------------
// The current drawing's definitions; none when no drawing is open.
ACRX_API const LispDefinition* find_lisp_definition(const std::string& name);
ACRX_API std::vector<LispDefinition> lisp_definitions();
// Evaluates an application's LISP function: kInvkSubrMsg with its code. Gives the result
// the application set, kNone when it set none.
ACRX_API LispResult invoke_lisp_function(const LispDefinition& definition);
// --- Command line ---------------------------------------------------------------------
// Hands every text that applications print to the sink as it is printed; none stops it.
ACRX_API void set_output_sink(std::function<void(const std::string&)> sink);

// --- The command line's loop ------------------------------------------------------------
// What the host does for a line typed on its command line: it tells the editor's reactors
// that a command or a LISP expression starts, runs it, and tells them how it ended.

// How a command of the command line ended; kUnknown when nothing of its name was found.
enum class CommandEnd { kEnded, kCancelled, kFailed, kUnknown };
// How the evaluation of a LISP line ended.
enum class LispEnd { kEnded, kCancelled };
// A command of the host program's own: it runs, and says how it ended (kEnded, kCancelled
// or kFailed).
using HostCommand = std::function<CommandEnd()>;
// Evaluates a LISP line, and says whether it ended or was cancelled; it throws to end in an
// error, which cancels the line too.
using LispEvaluation = std::function<LispEnd()>;

// Runs the host's own command of the name: the reactors hear commandWillStart(name), then
// commandEnded, commandCancelled or commandFailed as the command says. A command that throws
// fails: the reactors hear commandFailed, and the exception goes on to the caller. None is a
// command that ends as soon as it starts.
ACRX_API CommandEnd run_host_command(const std::string& name, const HostCommand& command = {});
// Runs the command that an application added under the name (any case), as
// run_host_command runs one of the host's under its global name. When no application
// added one, the reactors hear unknownCommand(name) and it gives kUnknown.
ACRX_API CommandEnd run_command(const std::string& name);
// Evaluates a LISP line: the reactors hear lispWillStart(firstLine), then lispEnded or
// lispCancelled as the evaluation says. An evaluation that throws is cancelled: the
// reactors hear lispCancelled, and the exception goes on to the caller. None is an
// evaluation that ends at once.
ACRX_API LispEnd run_lisp_line(const std::string& firstLine, const LispEvaluation& evaluate = {});

// --- Command stack --------------------------------------------------------------------
ACRX_API std::vector<Command> commands();
ACRX_API const Command* find_command(const std::string& name);

// --- Trace ----------------------------------------------------------------------------
// Hands the sink a line for every message sent to an application, after its answer
// ("kLoadDwgMsg to TORVEL.ARX in Drawing1: kRetOK"), and for every editor notification as
// it is sent ("commandWillStart(\"LINE\")"). None stops the trace.
ACRX_API void set_trace_sink(std::function<void(const std::string&)> sink);

// --- Main window ----------------------------------------------------------------------
// The host's main window, which adsw_acadMainWnd gives: a stand-in of its own unless the
// host program gave its real window (a console's on Windows); none gives the stand-in back.
ACRX_API void set_main_window(HWND window);

}  // namespace sim::host
