#include "pickerKeys.h"

namespace qam::picker {
namespace {

constexpr wchar_t control(char letter) {
    return static_cast<wchar_t>(letter - '@');
}

struct NamedBinding {
    KeyPress::Named key;
    bool control;
    Command command;
};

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
    {KeyPress::kEnter, false, Command::kChoose},
    {KeyPress::kEscape, false, Command::kCancel},
};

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
    {control('U'), Command::kEraseFilter},
    {control('A'), Command::kCursorToStart},
    {control('E'), Command::kCursorToEnd},
    {control('B'), Command::kCursorLeft},
    {control('F'), Command::kCursorRight},
    {control('D'), Command::kDeleteForward},
    {0x1F, Command::kUndoRemoval},  // Ctrl-_, Readline's undo
    {control('R'), Command::kSwitchOrder},
    {control('Z'), Command::kSuspend},
    {control('P'), Command::kMoveUp},
    {control('K'), Command::kMoveUp},
    {control('N'), Command::kMoveDown},
    {control('J'), Command::kMoveDown},  // the line feed, apart from Enter's carriage return
};

}  // namespace

Command commandFor(const KeyPress& key) {
    if (key.key != KeyPress::kCharacter) {
        for (const NamedBinding& binding : kNamedKeys) {
            if (binding.key == key.key && binding.control == key.control) {
                return binding.command;
            }
        }
        return Command::kNone;
    }
    for (const CharacterBinding& binding : kCharacters) {
        if (binding.character == key.character) {
            return binding.command;
        }
    }
    return Command::kNone;
}

}  // namespace qam::picker
