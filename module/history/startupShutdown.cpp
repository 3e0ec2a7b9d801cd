#include "history/startupShutdown.h"

#include <new>

#include "history/historyRecorder.h"
#include "host/hostServices.h"

void startHistory() {
    // A second start-up of the same instance keeps the recorder it has: replacing it would
    // leave the first one attached to the editor after the module is gone. A kept recorder
    // that no editor holds, since the first start-up found none, is attached now.
    if (gRecorder == nullptr) {
        gRecorder = new (std::nothrow) CHistoryRecorder;
        if (gRecorder == nullptr) {
            return;
        }
    }
    if (gRecorderEditor != nullptr) {
        return;
    }
    if (AcEditor* editor = lookupEditor(); editor != nullptr) {
        editor->addReactor(gRecorder);
        gRecorderEditor = editor;
    }
}

void stopHistory() {
    AcEditor* editor = lookupEditor();
    if (editor != nullptr && gRecorder != nullptr) {
        editor->removeReactor(gRecorder);
    }
    // The editor that holds the recorder may no longer be the one under the registry's key,
    // or be missing there: the recorder is detached from it all the same, since a reactor
    // left in its list would be called after it is destroyed.
    if (gRecorderEditor != nullptr && gRecorderEditor != editor && gRecorder != nullptr) {
        gRecorderEditor->removeReactor(gRecorder);
    }
    gRecorderEditor = nullptr;
    if (gRecorder != nullptr) {
        delete gRecorder;
        gRecorder = nullptr;
    }
}
