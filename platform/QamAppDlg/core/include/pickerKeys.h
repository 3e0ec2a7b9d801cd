// The picker's keys, written once for every front end: what each key does to the list and
// the filter. A front end reads its keys as it must (curses, window messages), says which
// key was pressed, and carries out the command this table gives.
#pragma once

namespace qam::picker {

// A key as the picker sees it: a named key, with or without Ctrl, or a typed character
// (control characters among them, as Ctrl and a letter type them).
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
    kEraseBefore,
    kEraseWordBefore,
    kEraseFilter,
    // The filter's character after the cursor; with none, the selected text leaves the list.
    kDeleteForward,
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
};

// The command of the key.
Command commandFor(const KeyPress& key);

}  // namespace qam::picker
