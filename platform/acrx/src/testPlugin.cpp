// The host's side of its test plug-in: found once, when the host's state is first made,
// and handed what only the host can do or see. Without the plug-in nothing here runs
// beyond the one lookup.
#include "hostState.h"

namespace host_runtime {
namespace {

AcRxDictionary* registry() {
    acrxSysRegistry();
    return state().registry.get();
}

AcRxDictionary* classDictionary() {
    acrxSysRegistry();
    return state().classDictionary.get();
}

constexpr simplugin::HostInternals kInternals = {
    resetSession,        unloadAllApplications, sendMessage, editorReactors,
    serviceDependencies, liveServices,          registry,    classDictionary,
    lispResult,          setFunctionCode,       hostWindow,  quoted};

}  // namespace

const simplugin::HostHooks* plugin() {
    static const simplugin::HostHooks* const hooks =
        simplugin::from_entry<const simplugin::HostHooks>(simplugin::kHostEntry, &kInternals);
    return hooks;
}

}  // namespace host_runtime
