// The application's start-up and shut-down: the bodies of the handlers of kInitAppMsg and
// kUnloadAppMsg.
#include <new>

#include <adslib.h>

#include "startup/bannerTexts.h"
#include "history/historyRecorder.h"
#include "host/hostServices.h"
#include "frame/moduleObjects.h"
#include "history/recallHistory.h"
#include "startup/settingsTable.h"

void CArxApplication::onInitApp() {
    addFunction("torvel", recallHistory, kLispFunction);
    setGroupName("Zarvesh");
    loadSettings("ZUV_DCL");
    announceStartup(acedPrompt);
    registerCommands();
    gRecorder = new (std::nothrow) CHistoryRecorder;
    if (gRecorder == nullptr) {
        return;
    }
    if (AcEditor* editor = lookupEditor(); editor != nullptr) {
        editor->addReactor(gRecorder);
    }
}

void CArxApplication::onUnloadApp() {
    AcEditor* editor = lookupEditor();
    if (editor != nullptr && gRecorder != nullptr) {
        editor->removeReactor(gRecorder);
    }
    if (gRecorder != nullptr) {
        delete gRecorder;
        gRecorder = nullptr;
    }
    removeCommands();
}
