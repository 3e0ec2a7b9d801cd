#include "lineEditor.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

namespace cadhost {
namespace {

// What ends a word for Tab, as on POSIX: blanks, quotes and parentheses.
constexpr wchar_t kWordBreaks[] = L" \t\n\"'();";
constexpr wchar_t kBlanks[] = L" \t";

wchar_t asciiUpper(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// Whether the text begins with the prefix but for the case of ASCII letters, as the host
// compares names.
bool startsWithFolded(const std::wstring& text, const std::wstring& prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (asciiUpper(text[i]) != asciiUpper(prefix[i])) {
            return false;
        }
    }
    return true;
}

// The second half of a character that UTF-16 writes in two units.
bool continuesCharacter(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The argument being typed after the command that starts the line, from its start (it may
// hold blanks) to the cursor. False when the line holds no blank after its first word, or
// that word's command takes no argument that Tab completes. Commands are named in ASCII: a
// word with any other character names none.
bool completeArgument(const std::wstring& before, const NameProvider& names,
                      const std::function<std::wstring(const std::string&)>& widen,
                      Completion& completion) {
    std::size_t first = before.find_first_not_of(kBlanks);
    std::size_t blank = before.find_first_of(kBlanks, first);
    if (first == std::wstring::npos || blank == std::wstring::npos) {
        return false;
    }
    std::string command;
    for (wchar_t c : before.substr(first, blank - first)) {
        if (static_cast<std::uint32_t>(c) > 0x7F) {
            return false;
        }
        command += static_cast<char>(c);
    }
    std::optional<std::vector<std::string>> arguments = names(NameKind::kArgumentOf, command);
    if (!arguments) {
        return false;
    }
    std::size_t name = std::min(before.find_first_not_of(kBlanks, blank), before.size());
    std::wstring typed = before.substr(name);
    completion.start = name;
    // A name ends the line; Enter, not a blank, comes after it.
    completion.spaceAfter = false;
    for (const std::string& argument : *arguments) {
        if (std::wstring wide = widen(argument); startsWithFolded(wide, typed)) {
            completion.matches.push_back(wide);
        }
    }
    return true;
}

}  // namespace

void MemoryHistory::add(const std::wstring& line) {
    if (line.empty() || (!mLines.empty() && mLines.back() == line)) {
        return;
    }
    if (mLines.size() == kMaxLines) {
        mLines.erase(mLines.begin());
    }
    mLines.push_back(line);
}

Completion completeWord(const std::wstring& line, std::size_t cursor, const NameProvider& names,
                        const std::function<std::wstring(const std::string&)>& widen) {
    Completion completion;
    cursor = std::min(cursor, line.size());
    if (!names) {
        return completion;
    }
    if (completeArgument(line.substr(0, cursor), names, widen, completion)) {
        return completion;
    }
    std::size_t start = cursor;
    while (start > 0 && std::wcschr(kWordBreaks, line[start - 1]) == nullptr) {
        --start;
    }
    completion.start = start;
    bool lisp = start > 0 && line[start - 1] == L'(';
    if (start > 0 && !lisp) {
        return completion;  // a word in the middle of a command's line: its answers
    }
    std::wstring typed = line.substr(start, cursor - start);
    bool closed = cursor < line.size() && line[cursor] == L')';
    for (const std::string& name : names(lisp ? NameKind::kLispFunctions : NameKind::kCommands, {})
                                       .value_or(std::vector<std::string>())) {
        std::wstring wide = widen(name);
        if (!startsWithFolded(wide, typed)) {
            continue;
        }
        if (closed && !wide.empty() && wide.back() == L')') {
            wide.pop_back();
        }
        completion.matches.push_back(wide);
    }
    // A whole call ends in its closing parenthesis and wants no blank after it.
    completion.spaceAfter = !(completion.matches.size() == 1 && !completion.matches[0].empty() &&
                              completion.matches[0].back() == L')');
    return completion;
}

LineEditor::LineEditor(EditHistory& history, Completer completer)
    : mHistory(history), mCompleter(std::move(completer)) {
    start();
}

void LineEditor::start() {
    mText.clear();
    mTyped.clear();
    mCursor = 0;
    mRecalled = mHistory.count();
    mListed.clear();
}

bool LineEditor::press(Key key, wchar_t character) {
    mListed.clear();
    if (key != Key::kSearch) {
        mSearching = false;
    }
    switch (key) {
        case Key::kCharacter:
            if (character != 0) {
                mText.insert(mCursor++, 1, character);
            }
            break;
        case Key::kBackspace:
            if (mCursor > 0) {
                std::size_t from = mCursor - 1;
                while (from > 0 && continuesCharacter(mText[from])) {
                    --from;
                }
                mText.erase(from, mCursor - from);
                mCursor = from;
            }
            break;
        case Key::kDelete:
            if (mCursor < mText.size()) {
                std::size_t to = mCursor + 1;
                while (to < mText.size() && continuesCharacter(mText[to])) {
                    ++to;
                }
                mText.erase(mCursor, to - mCursor);
            }
            break;
        case Key::kLeft:
            while (mCursor > 0 && continuesCharacter(mText[--mCursor])) {
            }
            break;
        case Key::kRight:
            if (mCursor < mText.size()) {
                ++mCursor;
                while (mCursor < mText.size() && continuesCharacter(mText[mCursor])) {
                    ++mCursor;
                }
            }
            break;
        case Key::kHome:
            mCursor = 0;
            break;
        case Key::kEnd:
            mCursor = mText.size();
            break;
        case Key::kUp:
            if (mRecalled > 0) {
                if (mRecalled == mHistory.count()) {
                    mTyped = mText;
                }
                recall(mRecalled - 1);
            }
            break;
        case Key::kDown:
            if (mRecalled < mHistory.count()) {
                recall(mRecalled + 1);
            }
            break;
        case Key::kTab:
            complete();
            break;
        case Key::kEscape:
            mText.clear();
            mCursor = 0;
            break;
        case Key::kEnter:
            return true;
        case Key::kSearch:
            search();
            break;
    }
    return false;
}

void LineEditor::replaceLine(std::wstring text) {
    mText = std::move(text);
    mCursor = mText.size();
    mListed.clear();
}

// Shows the history's line at the index, or the line being typed past the newest.
void LineEditor::recall(std::size_t index) {
    mRecalled = index;
    mText = index < mHistory.count() ? mHistory.line(index) : mTyped;
    mCursor = mText.size();
}

void LineEditor::search() {
    if (!mSearching) {
        mSearching = true;
        mSought = mText;
    }
    for (std::size_t index = mRecalled; index > 0; --index) {
        if (mHistory.line(index - 1).find(mSought) != std::wstring::npos) {
            if (mRecalled == mHistory.count()) {
                mTyped = mText;
            }
            recall(index - 1);
            return;
        }
    }
}

// One match takes the word's place whole; several put their common beginning there, or,
// with nothing to add, are listed.
void LineEditor::complete() {
    if (!mCompleter) {
        return;
    }
    Completion completion = mCompleter(mText, mCursor);
    std::vector<std::wstring>& matches = completion.matches;
    std::sort(matches.begin(), matches.end());
    matches.erase(std::unique(matches.begin(), matches.end()), matches.end());
    if (matches.empty() || completion.start > mCursor) {
        return;
    }
    std::size_t typed = mCursor - completion.start;
    std::wstring replacement = matches.front();
    if (matches.size() == 1) {
        if (completion.spaceAfter) {
            replacement += L' ';
        }
    } else {
        for (const std::wstring& match : matches) {
            std::size_t same = 0;
            while (same < replacement.size() && same < match.size() &&
                   replacement[same] == match[same]) {
                ++same;
            }
            replacement.resize(same);
        }
        if (replacement.size() <= typed) {
            mListed = matches;
            return;
        }
    }
    mText.replace(completion.start, typed, replacement);
    mCursor = completion.start + replacement.size();
}

}  // namespace cadhost
