/*
 * Edits a single line of text with a cursor and a selection anchor, and keeps the last killed text
 * for a later yank. carryOut either changes the line through moveTo, erase, kill and insert, or
 * returns an Outcome that just names an action for the caller, such as moving by a number of rows.
 * Every edit or cursor move that takes effect puts the anchor back on the cursor, so a selection
 * lasts only until then.
 */
#include "filterLine.h"

#include <utility>

namespace qam::picker {

void FilterLine::set(std::wstring text, std::size_t anchor, std::size_t cursor) {
    // The text goes in first because both limits below come from its new length: with "abc", a
    // cursor of 9 becomes 3. mErased is left alone, so a yank still works afterwards.
    mText = std::move(text);
    mCursor = cursor < mText.size() ? cursor : mText.size();
    mAnchor = anchor < mText.size() ? anchor : mText.size();
}

void FilterLine::type(wchar_t character) {
    insert(std::wstring_view(&character, 1));
}

Outcome FilterLine::moveTo(std::size_t position) {
    // With text selected, a move to the present cursor position still counts, since it collapses
    // the selection.
    if (position == mCursor && !hasSelection()) {
        return Outcome{};
    }
    mCursor = position;
    mAnchor = position;
    return Outcome{Outcome::kCursorMoved};
}

Outcome FilterLine::erase(std::size_t start, std::size_t end) {
    // An empty or reversed range changes nothing, not even the selection. Otherwise start must lie
    // within the text, or std::wstring::erase throws.
    if (start >= end) {
        return Outcome{};
    }
    mText.erase(start, end - start);
    mCursor = start;
    mAnchor = start;
    return Outcome{Outcome::kEdited};
}

// Erases and keeps what it erased for the yank, as Readline's kill ring of one.
Outcome FilterLine::kill(std::size_t start, std::size_t end) {
    // A kill that finds nothing to take, such as kEraseToStart at position 0, keeps the earlier
    // text available to yank.
    if (start < end) {
        mErased = mText.substr(start, end - start);
    }
    return erase(start, end);
}

Outcome FilterLine::insert(std::wstring_view text) {
    std::size_t start = selectionStart();
    // Replaces the selection, if there is one: typing X over the "bc" of "abcd" gives "aXd" with
    // the cursor at 2.
    mText.replace(start, selectionEnd() - start, text);
    mCursor = start + text.size();
    mAnchor = mCursor;
    return Outcome{Outcome::kEdited};
}

Outcome FilterLine::carryOut(Command command, std::size_t page) {
    const std::size_t start = selectionStart();
    const std::size_t end = selectionEnd();
    const bool atEnd = !hasSelection() && mCursor >= mText.size();
    // A page of 0 counts as one row, and the signed type lets kPageUp negate it.
    const auto rows = static_cast<long>(page > 0 ? page : 1);
    switch (command) {
        case Command::kNone:
            return Outcome{};
        case Command::kMoveUp:
            return Outcome{Outcome::kMoveBy, -1};
        case Command::kMoveDown:
            return Outcome{Outcome::kMoveBy, 1};
        case Command::kPageUp:
            return Outcome{Outcome::kMoveBy, -rows};
        case Command::kPageDown:
            return Outcome{Outcome::kMoveBy, rows};
        case Command::kMoveToFirst:
            return Outcome{Outcome::kMoveToFirst};
        case Command::kMoveToLast:
            return Outcome{Outcome::kMoveToLast};
        case Command::kCursorLeft:
            // With a selection, the cursor goes to its near edge instead of stepping one
            // character.
            return moveTo(hasSelection() ? start : (mCursor > 0 ? mCursor - 1 : 0));
        case Command::kCursorRight:
            return moveTo(hasSelection() ? end : (atEnd ? mCursor : mCursor + 1));
        case Command::kCursorToStart:
            return moveTo(0);
        case Command::kCursorToEnd:
            return moveTo(mText.size());
        case Command::kWordBackward:
            return moveTo(wordBackward(mText, start));
        case Command::kWordForward:
            return moveTo(wordForward(mText, end));
        case Command::kEraseBefore:
            if (hasSelection()) {
                return erase(start, end);
            }
            // Uses erase, not kill, so deleting single characters doesn't overwrite the text held
            // for the yank.
            return mCursor > 0 ? erase(mCursor - 1, mCursor) : Outcome{};
        case Command::kEraseWordBefore: {
            // Readline's Ctrl-W: back over blanks, then back to the blank before the word.
            std::size_t from = start;
            // A selection is killed as it stands. Otherwise, in "foo bar  " with the cursor at 9,
            // from drops to 7 and then to 4, leaving "foo ".
            if (!hasSelection()) {
                while (from > 0 && mText[from - 1] == L' ') {
                    --from;
                }
                while (from > 0 && mText[from - 1] != L' ') {
                    --from;
                }
            }
            return from < end ? kill(from, end) : Outcome{};
        }
        case Command::kEraseWordBackward:
            // Stops at punctuation, unlike the case above: "foo-bar" becomes "foo-". A selection
            // is extended back to the word start and killed with it.
            return kill(wordBackward(mText, start), end);
        case Command::kEraseWordForward:
            return kill(start, wordForward(mText, end));
        case Command::kEraseToStart:
            return kill(0, end);
        case Command::kYank:
            return mErased.empty() ? Outcome{} : insert(mErased);
        case Command::kDeleteForward:
            // As in Readline, with nothing after the cursor it removes the selected text.
            if (atEnd) {
                return Outcome{Outcome::kRemoveSelected};
            }
            // Here either text is selected or a character follows the cursor, so mCursor + 1 stays
            // within the text.
            return erase(start, hasSelection() ? end : mCursor + 1);
        case Command::kDeleteOrClose:
            // Tested before atEnd, which is also true for an empty line; the same key cancels
            // there but is refused at the end of other text.
            if (mText.empty()) {
                return Outcome{Outcome::kCancel};
            }
            return atEnd ? Outcome{Outcome::kRefused}
                         : erase(start, hasSelection() ? end : mCursor + 1);
        case Command::kUndoRemoval:
            return Outcome{Outcome::kUndoRemoval};
        case Command::kSwitchOrder:
            return Outcome{Outcome::kSwitchOrder};
        case Command::kChoose:
            return Outcome{Outcome::kChoose};
        case Command::kCancel:
            return Outcome{Outcome::kCancel};
        case Command::kInterrupt:
            return Outcome{Outcome::kInterrupt};
        case Command::kSuspend:
            return Outcome{Outcome::kSuspend};
        case Command::kRepaint:
            return Outcome{Outcome::kRepaint};
    }
    return Outcome{};
}

}  // namespace qam::picker
