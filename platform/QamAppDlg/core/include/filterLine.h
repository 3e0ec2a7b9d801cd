// The picker's filter line: its text, its cursor (and the selection a window's edit box may
// have), and what an erasing key erased last; it carries out every editing command of the
// key table, so that a front end only reads keys, applies what is left to the list, and
// draws.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pickerKeys.h"

namespace qam::picker {

// What a front end does after the filter line has carried out a command.
struct Outcome {
    enum Action {
        kNothing,         // the key changed nothing
        kEdited,          // the filter's text changed (and maybe its cursor): refilter, redraw
        kCursorMoved,     // only the cursor moved: redraw the filter
        kRefused,         // the key could do nothing here: the bell
        kMoveBy,          // move the selection by `rows`
        kMoveToFirst,     // select the first text shown
        kMoveToLast,      // select the last text shown
        kRemoveSelected,  // take the selected text out of the list (the bell if none)
        kUndoRemoval,     // put the text removed last back (the bell if none)
        kSwitchOrder,     // the history's order, or the best matches first
        kChoose,          // hand the selected text back
        kCancel,          // close, choosing nothing
        kInterrupt,       // Ctrl-C: a terminal cancels; a window's edit box copies
        kSuspend,         // Ctrl-Z: a terminal stops the process; a window's edit box undoes
        kRepaint,         // draw everything anew
    };
    Action action = kNothing;
    long rows = 0;  // for kMoveBy

    friend bool operator==(const Outcome& left, const Outcome& right) {
        return left.action == right.action && left.rows == right.rows;
    }
};

class FilterLine {
  public:
    const std::wstring& text() const { return mText; }
    // Where characters are typed: between text()[cursor() - 1] and text()[cursor()].
    std::size_t cursor() const { return mCursor; }
    // The other end of the selection; the cursor itself when nothing is selected.
    std::size_t anchor() const { return mAnchor; }
    // What Ctrl-W, Alt-D, Alt-Backspace or Ctrl-U erased last, which Ctrl-Y yanks.
    const std::wstring& erased() const { return mErased; }

    // Takes the text and selection as a window's edit box has them after its own editing;
    // what was erased last is kept.
    void set(std::wstring text, std::size_t anchor, std::size_t cursor);
    // Types the character at the cursor, in place of the selection.
    void type(wchar_t character);

    // Carries out the command of a key; `page` is how many rows a page move goes.
    Outcome carryOut(Command command, std::size_t page);

  private:
    std::size_t selectionStart() const { return mAnchor < mCursor ? mAnchor : mCursor; }
    std::size_t selectionEnd() const { return mAnchor < mCursor ? mCursor : mAnchor; }
    bool hasSelection() const { return mAnchor != mCursor; }
    Outcome moveTo(std::size_t position);
    Outcome erase(std::size_t start, std::size_t end);
    Outcome kill(std::size_t start, std::size_t end);
    Outcome insert(std::wstring_view text);

    std::wstring mText;
    std::size_t mCursor = 0;
    std::size_t mAnchor = 0;
    std::wstring mErased;
};

}  // namespace qam::picker
