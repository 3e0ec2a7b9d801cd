// What the MFC stand-in asks of the test plug-in: whether to refuse an extension library,
// and word of each attachment made or ended, which the plug-in counts.
#pragma once

#include "testPlugin.h"

namespace simplugin {

struct MfcHooks {
    bool (*refuseExtensionModule)();
    // +1 when an extension library is attached, -1 when its attachment ends.
    void (*extensionAttached)(int change);
};

inline constexpr const char* kMfcEntry = "simtest_mfc_hooks";

// The test plug-in's hooks; none without a plug-in. Looked up once.
inline const MfcHooks* mfc_hooks() {
    static const MfcHooks* const hooks = from_entry<const MfcHooks>(kMfcEntry);
    return hooks;
}

}  // namespace simplugin
