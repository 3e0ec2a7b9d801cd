// QamDlgAppTorvel, the library's one entry for modules.
#include "QamAppDlg.h"

#include "pickerCall.h"

extern "C" int QamDlgAppTorvel(HWND parent, CStringList* list, char* choice) {
    return qam::picker::answer_call(parent, list, choice);
}
