// The picker's keys, written once for every front end: what each key does to the list and
// the filter. A front end reads its keys as it must (curses, window messages), says which
// key was pressed, and hands the command this table gives to its filter line
// (filterLine.h), which carries it out.
#pragma once

#include <cstddef>
#include <string_view>

namespace qam::picker {

// A key as the picker sees it: a named key, with or without Ctrl or Shift, or a typed
// character (control characters among them, as Ctrl and a letter type them); either held
// with Alt (which a terminal sends as Esc before the key).
struct KeyPress {
    enum Named {
        kCharacter,  // not a named key: `character` says which
        kUp,
        kDown,
        kPageUp,
        kPageDown,
        kHome,
        kEnd,
        kLeft,
        kRight,
        kDelete,
        kBackspace,
        kEnter,
        kEscape,
    };
    Named key = kCharacter;
    bool control = false;   // held with a named key
    wchar_t character = 0;  // for kCharacter
    bool alt = false;
    bool shift = false;  // held with a named key
};

enum class Command {
    kNone,  // no command: a printable character is typed into the filter, others ignored
    kMoveUp,
    kMoveDown,
    kPageUp,
    kPageDown,
    kMoveToFirst,
    kMoveToLast,
    kCursorLeft,
    kCursorRight,
    kCursorToStart,
    kCursorToEnd,
    kWordBackward,  // to the start of the word before the cursor
    kWordForward,   // to the end of the word after the cursor
    kEraseBefore,
    // Back to the blank before the word before the cursor, as Readline's Ctrl-W.
    kEraseWordBefore,
    // Back to the start of the word before the cursor, or on to the end of the one after it.
    kEraseWordBackward,
    kEraseWordForward,
    kEraseToStart,  // from the cursor back to the start, as fzf's Ctrl-U
    // Puts back at the cursor what Ctrl-W, Alt-D, Alt-Backspace or Ctrl-U erased last.
    kYank,
    // The filter's character after the cursor; with none, the selected text leaves the list.
    kDeleteForward,
    // The filter's character after the cursor; with an empty filter, a cancel (fzf's
    // Ctrl-D, and the end of input at a prompt).
    kDeleteOrClose,
    kUndoRemoval,
    kSwitchOrder,  // history order, or the best matches first
    kChoose,
    kCancel,
    // Ctrl-C: at a terminal an interruption, which cancels the picker; a window's edit box
    // keeps it for copying.
    kInterrupt,
    // Ctrl-Z: at a terminal the process stops until fg; a window's edit box keeps it for
    // its undo.
    kSuspend,
    kRepaint,  // Ctrl-L: everything drawn anew, over what another program wrote
};

// The command of the key. An Alt or Shift key without a command of its own is the key
// without Alt or Shift, so that an Esc typed just before a key never loses the key.
Command commandFor(const KeyPress& key);

// Where the word keys take the cursor in the filter: a word is a run of letters and digits.
std::size_t wordBackward(std::wstring_view filter, std::size_t cursor);
std::size_t wordForward(std::wstring_view filter, std::size_t cursor);

}  // namespace qam::picker
