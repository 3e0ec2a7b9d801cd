// What the stand-in host run time offers host programs and tests beside the host's names:
// loading applications and sending them messages, firing editor notifications, calling the
// LISP functions that applications define, reading what they printed and returned, and
// switches that make a host service fail or go missing.
#pragma once

#include <accmd.h>
#include <aced.h>
#include <adslib.h>
#include <rxdlinkr.h>
#include <testonly.h>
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

// Brings the host back to a fresh session: every application unloaded, the services in the
// registry as the host put them there, one drawing open, no definitions, no commands, no
// reactors, no services, empty transcript and log, neither transcript nor trace kept, no
// failures armed.
ACRX_API void reset();

// --- Applications ---------------------------------------------------------------------
// Loads the module at path as the dynamic linker does; false with a reason when it fails.
ACRX_API bool load_application(const std::string& path, std::string* why = nullptr);
// Unloads the named application (file name, any case); false with a reason when it fails:
// it is locked, another application depends on a service of its, or it refuses.
ACRX_API bool unload_application(const std::string& name, std::string* why = nullptr);
// Unloads every application, the last loaded first, whatever keeps one loaded otherwise.
ACRX_API void unload_all_applications();
ACRX_API std::vector<Application*> applications();
ACRX_API Application* find_application(const std::string& name);
// Sends one message to an application and gives its answer.
ACRX_API int send_message(Application& application, int msg);
// Sends one message to every application, in the order they were loaded.
ACRX_API void broadcast_message(int msg);
// The text of a message code, "kLoadDwgMsg"; of an answer code, "kRetOK".
ACRX_API std::string message_name(int msg);
ACRX_API std::string answer_name(int answer);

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
// Puts a new drawing in the place of the current one: it closes, then a new one opens.
ACRX_API void new_drawing();
// How many drawings are open.
ACRX_API int drawing_count();
// Ends the host as END (kEndMsg) or QUIT (kPreQuitMsg, then kQuitMsg) does, after the
// reactors heard beginQuit: then every drawing closes and every application is unloaded.
ACRX_API void end_host(bool quit);

// --- Dependencies ---------------------------------------------------------------------
// How many dependencies the service registered under the name has; -1 when there is none.
ACRX_API int service_dependencies(const std::string& name);
// How many service objects the host keeps: those registered, and those that an unloaded
// application left to a dependent.
ACRX_API int live_services();

// --- LISP -----------------------------------------------------------------------------
// The current drawing's definitions; none when no drawing is open.
ACRX_API const LispDefinition* find_lisp_definition(const std::string& name);
ACRX_API std::vector<LispDefinition> lisp_definitions();
// Evaluates an application's LISP function: kInvkSubrMsg with its code. Gives the result
// the application set, kNone when it set none.
ACRX_API LispResult invoke_lisp_function(const LispDefinition& definition);
// The function code that acedGetFunCode gives from now on.
ACRX_API void set_function_code(int code);
ACRX_API LispResult lisp_result();

// --- Command line ---------------------------------------------------------------------
// Whether the host keeps what applications print for transcript(); off in a fresh process
// and after reset().
ACRX_API void record_transcript(bool on);
// Everything the applications printed while the record was on, bytes as they sent them.
ACRX_API const std::string& transcript();
ACRX_API void clear_transcript();
// Also hands every printed text to the sink as it is printed.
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
// Evaluates the line that calls an application's function alone, "(torvel)", as
// run_lisp_line does. Gives the result the function set, kNone when it set none.
ACRX_API LispResult run_lisp_call(const LispDefinition& definition);

// --- Editor and command stack ---------------------------------------------------------
ACRX_API std::vector<AcEditorReactor*> reactors();
ACRX_API std::vector<Command> commands();
ACRX_API const Command* find_command(const std::string& name);

// --- Trace ----------------------------------------------------------------------------
// Hands the sink a line for every message sent to an application, after its answer
// ("kLoadDwgMsg to TORVEL.ARX in Drawing1: kRetOK"), and for every editor notification as
// it is sent ("commandWillStart(\"LINE\")"). None stops the trace.
ACRX_API void set_trace_sink(std::function<void(const std::string&)> sink);

// --- Failures -------------------------------------------------------------------------
ACRX_API void fail_defun_name(const std::string& name);
ACRX_API void fail_regfunc_code(int code);
// Keeps the object under the key in place of the host's own; none empties the key.
ACRX_API void replace_service(const std::string& key, AcRxObject* object);
// An object of a class that derives from none of the host's services.
ACRX_API AcRxObject* foreign_object();
// Takes a class descriptor out of the class dictionary, or puts it back.
ACRX_API void hide_class(const std::string& name, bool hidden);
ACRX_API int ui_init_count();
// The host's main window, which adsw_acadMainWnd gives: a stand-in of its own unless the
// host program gave its real window (a console's on Windows); none gives the stand-in back.
ACRX_API HWND main_window();
ACRX_API void set_main_window(HWND window);

// Writes a text for a log line: printable ASCII as it is, the rest as escapes.
ACRX_API std::string quote(const std::string& text);

}  // namespace sim::host
