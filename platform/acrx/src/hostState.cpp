// The host run time's own state, and bringing it back to a fresh session's.
#include "hostState.h"

#include <asciicase.h>

namespace host_runtime {

HostState& state() {
    static HostState instance;
    static bool started = false;
    if (!started) {
        // Set before the drawing opens, since opening it asks for the state again.
        started = true;
        plugin();
        openFirstDrawing();
    }
    return instance;
}

std::string upper(std::string text) {
    return ascii::upper(text);
}

void print(const std::string& text) {
    if (const simplugin::HostHooks* hooks = plugin(); hooks != nullptr) {
        hooks->printed(text);
    }
    if (state().sink) {
        state().sink(text);
    }
}

void trace(const std::string& line) {
    if (state().trace) {
        state().trace(line);
    }
}

bool tracing() {
    return static_cast<bool>(state().trace);
}

}  // namespace host_runtime

namespace sim::host {

using host_runtime::state;

void set_trace_sink(std::function<void(const std::string&)> sink) {
    state().trace = std::move(sink);
}

}  // namespace sim::host

namespace host_runtime {

void resetSession() {
    unloadAllApplications();
    HostState& s = state();
    dropAllServices();
    s.dependencies.clear();
    installServices();
    s.currentApplication = nullptr;
    s.drawings.clear();
    s.currentDrawing = nullptr;
    s.drawingsOpened = 0;
    s.externalFunctions.clear();
    s.functionCode = 0;
    s.result = LispResult{};
    s.sink = nullptr;
    s.trace = nullptr;
    s.reactors.clear();
    s.commands.clear();
    s.mainWindow = nullptr;
    openFirstDrawing();
}

}  // namespace host_runtime
