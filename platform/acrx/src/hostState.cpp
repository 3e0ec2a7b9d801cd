// The host run time's own state, and bringing it back to a fresh session's.
#include <asciicase.h>

#include "crtsim.h"
#include "hostState.h"

namespace sim::host::detail {

HostState& state() {
    static HostState instance;
    return instance;
}

std::string upper(std::string text) {
    return sim::ascii::upper(text);
}

void print(const std::string& text) {
    state().transcript += text;
    if (state().sink) {
        state().sink(text);
    }
}

}  // namespace sim::host::detail

namespace sim::host {

using detail::state;

void reset() {
    unload_all_applications();
    detail::HostState& s = state();
    detail::installServices();
    s.currentApplication = nullptr;
    s.drawings = 1;
    s.definitions.clear();
    s.externalFunctions.clear();
    s.functionCode = 0;
    s.result = LispResult{};
    s.transcript.clear();
    s.sink = nullptr;
    s.reactors.clear();
    s.commands.clear();
    s.failingDefunNames.clear();
    s.failingRegFuncCodes.clear();
    s.uiInits = 0;
    sim::clear_call_log();
}

}  // namespace sim::host
