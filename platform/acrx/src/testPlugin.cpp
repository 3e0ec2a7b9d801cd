// The host's side of its test plug-in: found once, when the host's state is first made,
// and handed what only the host can do or see. Without the plug-in nothing here runs
// beyond the one lookup.
#include "hostState.h"

namespace sim::host::detail {
namespace {

AcRxDictionary* registry() {
    acrxSysRegistry();
    return state().registry.get();
}

AcRxDictionary* classDictionary() {
    acrxSysRegistry();
    return state().classDictionary.get();
}

constexpr simplugin::HostInternals kInternals = {reset,
                                                 unload_all_applications,
                                                 send_message,
                                                 reactors,
                                                 service_dependencies,
                                                 live_services,
                                                 registry,
                                                 classDictionary,
                                                 lisp_result,
                                                 set_function_code,
                                                 main_window,
                                                 quote};

}  // namespace

const simplugin::HostHooks* plugin() {
    static const simplugin::HostHooks* const hooks =
        simplugin::from_entry<const simplugin::HostHooks>(simplugin::kHostEntry, &kInternals);
    return hooks;
}

}  // namespace sim::host::detail
