// The sibling library's picker dialog.
#pragma once

#include <afxcoll.h>
#include <windows.h>

#include "qamApi.h"

// Shows the texts of the list in a picker owned by the parent window. Returns 1 when the
// user chose a text, which is then in the buffer, zero-terminated, at most 1023 bytes;
// anything else when nothing was chosen.
extern "C" QAM_API int QamDlgAppTorvel(HWND parent, CStringList* list, char* choice);
