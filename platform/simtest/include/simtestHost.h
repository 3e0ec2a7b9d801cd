// The test plug-in's side of the stand-in host run time, for tests: bringing the host back
// to a fresh session, switches that make a host service fail or go missing, choosing the
// function code of an invocation, and records of what applications printed and returned.
// The host API that host programs use is hostApi.h; this adds what only tests need.
#pragma once

#include <string>
#include <vector>

#include "hostApi.h"
#include "simtest.h"

namespace simtest::host {

using sim::host::Application;
using sim::host::LispDefinition;
using sim::host::LispResult;

// Brings the host back to a fresh session: every application unloaded, the services in the
// registry as the host put them there, one drawing open, no definitions, no commands, no
// reactors, no services, empty transcript and call log, neither transcript nor trace kept,
// no failures armed.
SIMTEST_API void reset();

// --- Applications ---------------------------------------------------------------------
// Unloads every application, the last loaded first, whatever keeps one loaded otherwise.
SIMTEST_API void unload_all_applications();
// Sends one message to an application and gives its answer.
SIMTEST_API int send_message(Application& application, int msg);

// --- Drawings -------------------------------------------------------------------------
// Puts a new drawing in the place of the current one: it closes, then a new one opens.
SIMTEST_API void new_drawing();

// --- Dependencies ---------------------------------------------------------------------
// How many dependencies the service registered under the name has; -1 when there is none.
SIMTEST_API int service_dependencies(const std::string& name);
// How many service objects the host keeps: those registered, and those that an unloaded
// application left to a dependent.
SIMTEST_API int live_services();

// --- LISP -----------------------------------------------------------------------------
// The function code that acedGetFunCode gives from now on.
SIMTEST_API void set_function_code(int code);
// The LISP result that the last function set; kNone when it set none.
SIMTEST_API LispResult lisp_result();
// Evaluates the line that calls an application's function alone, "(torvel)", through the
// command line's loop. Gives the result the function set, kNone when it set none.
SIMTEST_API LispResult run_lisp_call(const LispDefinition& definition);

// --- Command line ---------------------------------------------------------------------
// Whether the record of what applications print is kept; off after reset().
SIMTEST_API void record_transcript(bool on);
// Everything the applications printed while the record was on, bytes as they sent them.
SIMTEST_API const std::string& transcript();
SIMTEST_API void clear_transcript();

// --- Editor ---------------------------------------------------------------------------
SIMTEST_API std::vector<AcEditorReactor*> reactors();
// How many times InitAcUiDLL was called since the last reset.
SIMTEST_API int ui_init_count();
// The main window that adsw_acadMainWnd gives.
SIMTEST_API HWND main_window();

// --- Failures -------------------------------------------------------------------------
// Makes acedDefun refuse the name, acedRegFunc the code, until the next reset.
SIMTEST_API void fail_defun_name(const std::string& name);
SIMTEST_API void fail_regfunc_code(int code);
// Keeps the object under the key in place of the host's own; none empties the key.
SIMTEST_API void replace_service(const std::string& key, AcRxObject* object);
// An object of a class that derives from none of the host's services.
SIMTEST_API AcRxObject* foreign_object();
// Takes a class descriptor out of the class dictionary, or puts it back.
SIMTEST_API void hide_class(const std::string& name, bool hidden);

// Writes a text for a log line: printable ASCII as it is, the rest as escapes.
SIMTEST_API std::string quote(const std::string& text);

}  // namespace simtest::host
