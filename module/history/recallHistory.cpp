#include "history/recallHistory.h"

#include <QamAppDlg.h>
#include <adslib.h>

#include "history/historyRecorder.h"
#include "history/resourceOverride.h"
#include "startup/bannerTexts.h"

int recallHistory() {
    printRecallBanner();
    CResourceOverride resourceOverride;
    if (gRecorder != nullptr) {
        // Emptied before and ended after the call, so that a picker that answers 1 without
        // writing a text, or writes past its end, leaves no stack garbage to be recorded.
        char choice[kChoiceSize];
        choice[0] = 0;
        int picked = QamDlgAppTorvel(adsw_acadMainWnd(), &gRecorder->lendEntries(), choice);
        choice[kChoiceSize - 1] = 0;
        if (picked == 1 && choice[0] != 0) {
            gRecorder->commandWillStart(choice);
            acedRetStr(choice);
        } else {
            acedRetNil();
        }
    }
    return RTNORM;
}
