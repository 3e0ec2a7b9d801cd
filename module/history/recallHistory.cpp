#include "history/recallHistory.h"

#include <QamAppDlg.h>
#include <adslib.h>

#include "startup/bannerTexts.h"
#include "history/historyRecorder.h"
#include "history/resourceOverride.h"

int recallHistory() {
    printRecallBanner();
    CResourceOverride resourceOverride;
    if (gRecorder != nullptr) {
        char choice[kChoiceSize];
        int picked = QamDlgAppTorvel(adsw_acadMainWnd(), &gRecorder->entries(), choice);
        if (picked == 1 && choice[0] != 0) {
            gRecorder->commandWillStart(choice);
            acedRetStr(choice);
        } else {
            acedRetNil();
        }
    }
    return RTNORM;
}
