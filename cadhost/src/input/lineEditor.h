// A line editor of cadhost's own, for a terminal that hands it keys one by one (the
// Windows console's key events): the line and its cursor, an input history that Up and
// Down walk, and Tab's completion of the names that a session offers. It draws nothing;
// its user shows the line after each key.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lineSource.h"

namespace cadhost {

// The lines that Up and Down walk, the oldest first. MemoryHistory keeps them for the
// session; a history kept from one session to the next plugs in in its place.
class EditHistory {
  public:
    virtual ~EditHistory() = default;
    virtual std::size_t count() const = 0;
    // The line at the index, 0 being the oldest.
    virtual std::wstring line(std::size_t index) const = 0;
    // Adds a line typed, or one that the user chose elsewhere (the picker's text).
    virtual void add(const std::wstring& line) = 0;
};

// The session's own history: at most kMaxLines lines, a line that repeats the last one
// not added again.
class MemoryHistory : public EditHistory {
  public:
    static constexpr std::size_t kMaxLines = 1000;

    std::size_t count() const override { return mLines.size(); }
    std::wstring line(std::size_t index) const override { return mLines[index]; }
    void add(const std::wstring& line) override;

  private:
    std::vector<std::wstring> mLines;
};

// What Tab may put in place of the word before the cursor.
struct Completion {
    std::size_t start = 0;              // where the word being completed starts
    std::vector<std::wstring> matches;  // each the whole word as it would stand
    bool spaceAfter = true;             // whether a single match is followed by a blank
};

// The completion of the word before the cursor, as Tab gives it on POSIX too: a command's
// name at the start of the line, a LISP function's after an opening parenthesis (a call
// that takes no arguments whole, without its closing parenthesis where one follows
// already), a command's argument (which may hold blanks) after its name and a blank, when
// the provider names what that command's argument may be. The names come from the
// provider, converted to the line's characters by widen.
Completion completeWord(const std::wstring& line, std::size_t cursor, const NameProvider& names,
                        const std::function<std::wstring(const std::string&)>& widen);

class LineEditor {
  public:
    enum class Key {
        kCharacter,  // the character given
        kBackspace,
        kDelete,
        kLeft,
        kRight,
        kHome,
        kEnd,
        kUp,
        kDown,
        kTab,
        kEscape,  // clears the line, as the Windows console does
        kEnter,
        // Brings back the newest line of the history, older than the one shown, that holds
        // the text typed before the first of such keys in a row; the line stays at none.
        kSearch,
    };
    using Completer = std::function<Completion(const std::wstring& line, std::size_t cursor)>;

    LineEditor(EditHistory& history, Completer completer);

    // Starts a new line, empty, with Up at the history's newest line.
    void start();
    // Applies the key; true when it ends the line (Enter), which then stands in text().
    bool press(Key key, wchar_t character = 0);

    // Puts the text in place of the line, the cursor after it, for editing on (Ctrl-R's
    // text of the picker).
    void replaceLine(std::wstring text);

    const std::wstring& text() const { return mText; }
    std::size_t cursor() const { return mCursor; }
    // The matches to list after a Tab that found several and could add nothing to the
    // word; empty after any other key.
    const std::vector<std::wstring>& listed() const { return mListed; }

  private:
    void complete();
    void recall(std::size_t index);
    void search();

    EditHistory& mHistory;
    Completer mCompleter;
    std::wstring mText;
    std::size_t mCursor = 0;
    // The history's line shown, count() for the line being typed, which mTyped keeps.
    std::size_t mRecalled = 0;
    std::wstring mTyped;
    std::vector<std::wstring> mListed;
    // What a search looks for, from its first key to the next key of another kind.
    std::wstring mSought;
    bool mSearching = false;
};

}  // namespace cadhost
