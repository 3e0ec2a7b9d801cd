// The picker dialog's geometry, apart from what it shows: the height of a line of a font,
// the lines a note takes, the smallest width at which every note fits, a first opening
// centred on its owner, and the controls moved to the dialog's size.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qam::picker {

// Lines of text the note has room for, above the buttons.
inline constexpr int kNoteLines = 2;

// The height of a line of the font in the window (of the window's own font when none).
int lineHeightOf(HWND window, HFONT font);

// The smallest width from `width` on, in steps, at which each of the notes fits the note's
// lines in the dialog, whose window is `window` in size.
long widthForTheNotes(HWND dialog, HWND note, const RECT& window, long width,
                      const std::vector<std::wstring>& notes);

// Moves the dialog, of `rect`'s size, to the middle of its owner (or of the work area, when
// it has none), inside the work area of the owner's monitor.
void centreOnOwner(HWND dialog, const RECT& rect);

// Moves the controls to the dialog's size: the filter across the top, the list filling the
// middle, the note and the buttons along the bottom.
void layOut(HWND dialog, HWND filter, HWND list, HWND note);

}  // namespace qam::picker
