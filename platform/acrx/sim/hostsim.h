// What the stand-in host run time offers host programs and tests beside the host's names:
// loading applications and sending them messages, firing editor notifications, calling the
// LISP functions that applications define, reading what they printed and returned, and
// switches that make a host service fail or go missing.
#pragma once

#include <testonly.h>

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include <accmd.h>
#include <aced.h>
#include <adslib.h>
#include <rxdlinkr.h>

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
// registry as the host put them there, no definitions, no commands, no reactors, empty
// transcript and log, no failures armed.
ACRX_API void reset();

// --- Applications ---------------------------------------------------------------------
// Loads the module at path as the dynamic linker does; false with a reason when it fails.
ACRX_API bool load_application(const std::string& path, std::string* why = nullptr);
// Unloads the named application (file name, any case); false with a reason when it fails.
ACRX_API bool unload_application(const std::string& name, std::string* why = nullptr);
ACRX_API void unload_all_applications();
ACRX_API std::vector<Application*> applications();
ACRX_API Application* find_application(const std::string& name);
// Sends one message to an application and gives its answer.
ACRX_API int send_message(Application& application, int msg);
// Starts a new drawing: kUnloadDwgMsg for the old one, then the drawing's LISP definitions
// are gone and every application hears kLoadDwgMsg.
ACRX_API void new_drawing();
ACRX_API int drawing_count();

// --- LISP -----------------------------------------------------------------------------
ACRX_API const LispDefinition* find_lisp_definition(const std::string& name);
ACRX_API std::vector<LispDefinition> lisp_definitions();
// Evaluates an application's LISP function: kInvkSubrMsg with its code. Gives the result
// the application set, kNone when it set none.
ACRX_API LispResult invoke_lisp_function(const LispDefinition& definition);
// The function code that acedGetFunCode gives from now on.
ACRX_API void set_function_code(int code);
ACRX_API LispResult lisp_result();

// --- Command line ---------------------------------------------------------------------
// Everything the applications printed, bytes as they sent them.
ACRX_API const std::string& transcript();
ACRX_API void clear_transcript();
// Also hands every printed text to the sink as it is printed.
ACRX_API void set_output_sink(std::function<void(const std::string&)> sink);

// --- Editor and command stack ---------------------------------------------------------
ACRX_API void fire_command_will_start(const char* name);
ACRX_API void fire_command_ended(const char* name);
ACRX_API void fire_lisp_will_start(const char* firstLine);
ACRX_API void fire_lisp_ended();
ACRX_API std::vector<AcEditorReactor*> reactors();
ACRX_API std::vector<Command> commands();
ACRX_API const Command* find_command(const std::string& name);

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
ACRX_API HWND main_window();

// Writes a text for a log line: printable ASCII as it is, the rest as escapes.
ACRX_API std::string quote(const std::string& text);

}  // namespace sim::host
