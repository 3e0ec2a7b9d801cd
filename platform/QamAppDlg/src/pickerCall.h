// One call of the picker as the library answers it, for its exported entry.
#pragma once

#include <afxcoll.h>
#include <windows.h>

namespace qam::picker {

// Shows the caller's texts through the front end in the slot (or the library's own), takes
// the texts the user removed out of the list, and puts the chosen text in the choice
// buffer: 1 with a text chosen, 0 with the buffer as it was.
int answer_call(HWND parent, CStringList* list, char* choice);

}  // namespace qam::picker
