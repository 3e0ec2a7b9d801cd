/*
 * Translates key presses into commands through fixed tables, and finds the word boundaries that
 * word-wise moves and kills use. commandFor looks at Alt bindings first, then at the named keys or
 * the control characters, and calls itself with Alt or Shift cleared when the fuller combination
 * has no binding. Nothing is remembered between calls, so a result depends on the arguments and,
 * for words, on the C locale.
 */
#include "pickerKeys.h"

#include <cwctype>

namespace qam::picker {
namespace {

// Control codes lie 64 below their capital letters: 'G' is 71, so this gives 7. The letter must be
// upper case, as 'g' would give 39.
constexpr wchar_t control(char letter) {
    return static_cast<wchar_t>(letter - '@');
}

struct NamedBinding {
    KeyPress::Named key;
    bool control;
    Command command;
    bool shift = false;
};

// Rows match on key, control and shift together, and no combination occurs twice, so their order
// doesn't matter.
constexpr NamedBinding kNamedKeys[] = {
    {KeyPress::kUp, false, Command::kMoveUp},
    {KeyPress::kDown, false, Command::kMoveDown},
    {KeyPress::kPageUp, false, Command::kPageUp},
    {KeyPress::kPageDown, false, Command::kPageDown},
    {KeyPress::kHome, false, Command::kCursorToStart},
    {KeyPress::kEnd, false, Command::kCursorToEnd},
    {KeyPress::kHome, true, Command::kMoveToFirst},
    {KeyPress::kEnd, true, Command::kMoveToLast},
    {KeyPress::kLeft, false, Command::kCursorLeft},
    {KeyPress::kRight, false, Command::kCursorRight},
    {KeyPress::kDelete, false, Command::kDeleteForward},
    {KeyPress::kBackspace, false, Command::kEraseBefore},
    {KeyPress::kBackspace, true, Command::kEraseWordBefore},
    {KeyPress::kLeft, true, Command::kWordBackward},
    {KeyPress::kRight, true, Command::kWordForward},
    {KeyPress::kLeft, false, Command::kWordBackward, true},  // Shift-Left, as fzf's
    {KeyPress::kRight, false, Command::kWordForward, true},
    {KeyPress::kEnter, false, Command::kChoose},
    {KeyPress::kEscape, false, Command::kCancel},
};

// The character is the code as received, with Ctrl already folded in; the control flag plays no
// part in matching it.
struct CharacterBinding {
    wchar_t character;
    Command command;
};

// The control characters, as in Readline and fzf.
constexpr CharacterBinding kCharacters[] = {
    {L'\r', Command::kChoose},
    {27, Command::kCancel},  // Esc
    {control('G'), Command::kCancel},
    {control('C'), Command::kInterrupt},
    {control('H'), Command::kEraseBefore},
    {control('W'), Command::kEraseWordBefore},
    {control('U'), Command::kEraseToStart},
    {control('Y'), Command::kYank},
    {control('L'), Command::kRepaint},
    {control('A'), Command::kCursorToStart},
    {control('E'), Command::kCursorToEnd},
    {control('B'), Command::kCursorLeft},
    {control('F'), Command::kCursorRight},
    {control('D'), Command::kDeleteOrClose},
    {0x1F, Command::kUndoRemoval},  // Ctrl-_, Readline's undo
    {control('R'), Command::kSwitchOrder},
    {control('Z'), Command::kSuspend},
    {control('P'), Command::kMoveUp},
    {control('K'), Command::kMoveUp},
    {control('N'), Command::kMoveDown},
    {control('J'), Command::kMoveDown},  // the line feed, apart from Enter's carriage return
};

// Alt and a key, as in Readline and fzf.
constexpr CharacterBinding kAltCharacters[] = {
    {L'b', Command::kWordBackward},
    {L'f', Command::kWordForward},
    {L'd', Command::kEraseWordForward},
    {0x7F, Command::kEraseWordBackward},
    {control('H'), Command::kEraseWordBackward},
};

// Letters and digits make up words under the current C locale; an underscore or punctuation mark
// separates them.
bool inWord(wchar_t character) {
    return std::iswalnum(static_cast<std::wint_t>(character)) != 0;
}

}  // namespace

Command commandFor(const KeyPress& key) {
    if (key.alt) {
        if (key.key == KeyPress::kBackspace) {
            return Command::kEraseWordBackward;
        }
        if (key.key == KeyPress::kCharacter) {
            for (const CharacterBinding& binding : kAltCharacters) {
                if (binding.character == key.character) {
                    return binding.command;
                }
            }
        }
        // An unbound Alt combination acts as the key without Alt, so Alt-Up moves up. The copy has
        // alt cleared, so this branch isn't entered again.
        KeyPress plain = key;
        plain.alt = false;
        return commandFor(plain);
    }
    if (key.key != KeyPress::kCharacter) {
        for (const NamedBinding& binding : kNamedKeys) {
            // Control has to match exactly and is never dropped, so Ctrl-Up yields kNone.
            if (binding.key == key.key && binding.control == key.control &&
                binding.shift == key.shift) {
                return binding.command;
            }
        }
        // Runs only after the whole table has failed, so Shift-Left keeps its own binding while
        // Shift-Up falls back to Up.
        if (key.shift) {
            KeyPress plain = key;
            plain.shift = false;
            return commandFor(plain);
        }
        return Command::kNone;
    }
    for (const CharacterBinding& binding : kCharacters) {
        if (binding.character == key.character) {
            return binding.command;
        }
    }
    // Printable characters such as 'x' end here, just like unbound control codes.
    return Command::kNone;
}

std::size_t wordBackward(std::wstring_view filter, std::size_t cursor) {
    // Clamped first because the loops read the character before the cursor. In "foo, bar" from 5,
    // the first loop stops at 3 and the second at 0.
    cursor = cursor < filter.size() ? cursor : filter.size();
    while (cursor > 0 && !inWord(filter[cursor - 1])) {
        --cursor;
    }
    while (cursor > 0 && inWord(filter[cursor - 1])) {
        --cursor;
    }
    return cursor;
}

std::size_t wordForward(std::wstring_view filter, std::size_t cursor) {
    // Skips separators, then the word, and so stops after a word, not at the start of the next: in
    // "foo, bar", 3 leads to 8.
    while (cursor < filter.size() && !inWord(filter[cursor])) {
        ++cursor;
    }
    while (cursor < filter.size() && inWord(filter[cursor])) {
        ++cursor;
    }
    // A cursor past the end skips both loops and is brought back to the length here.
    return cursor < filter.size() ? cursor : filter.size();
}

}  // namespace qam::picker
