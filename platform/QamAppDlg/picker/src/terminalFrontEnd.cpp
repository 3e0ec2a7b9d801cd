// The picker's terminal front end: the keys of the user applied to the list, with the
// texts carried between the host's code page and the terminal as the host configured.
#include <wctype.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "numberedList.h"
#include "pickerView.h"
#include "qamPicker.h"
#include "terminal.h"
#include "terminalText.h"

namespace qam::picker {
namespace {

std::wstring wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

constexpr wchar_t control(char letter) {
    return static_cast<wchar_t>(letter - '@');
}

// Runs the picker on the open screen until the user chooses or cancels; the answer to a
// cancel has no text.
Answer pickOnScreen(Terminal& terminal, const std::vector<std::string>& texts,
                    const TerminalEncoding& encoding) {
    PickerView view(
        texts, [&encoding](const std::string& text) { return shownOnTerminal(text, encoding); },
        encoding.codePage);
    PickerList& list = view.list();
    // Enter on a text that cannot be chosen says why, and the picker stays open.
    auto chooseSelected = [&]() -> std::optional<Answer> {
        const std::string* text = list.selectedText();
        if (text == nullptr) {
            return Answer{0, false, {}, list.removed()};
        }
        if (!choosable(*text)) {
            view.setNotice(wide(tooLongToChoose(text->size())));
            terminal.beep();
            return std::nullopt;
        }
        return Answer{1, true, *text, list.removed()};
    };
    auto cancelled = [&] { return Answer{0, false, {}, list.removed()}; };
    // Delete and Ctrl-D delete the filter's character under the cursor, as in Readline;
    // with none after the cursor they remove the selected text.
    auto deleteForward = [&] {
        if (!view.eraseAt() && !list.removeSelected()) {
            terminal.beep();
        }
    };
    for (;;) {
        view.draw();
        Key key = terminal.readKey();
        view.setNotice(std::wstring());
        long page = static_cast<long>(view.listRows());
        switch (key.kind) {
            case Key::kInterrupt:
                if (terminal.endingSignal() != 0) {
                    return cancelled();
                }
                continue;
            case Key::kClosed:
                return cancelled();
            case Key::kResized:
                continue;  // drawn anew at the new size
            case Key::kUp:
                list.moveBy(-1);
                continue;
            case Key::kDown:
                list.moveBy(1);
                continue;
            case Key::kPageUp:
                list.moveBy(-page);
                continue;
            case Key::kPageDown:
                list.moveBy(page);
                continue;
            case Key::kLeft:
                view.moveCursor(-1);
                continue;
            case Key::kRight:
                view.moveCursor(1);
                continue;
            case Key::kHome:
                view.cursorToStart();
                continue;
            case Key::kEnd:
                view.cursorToEnd();
                continue;
            case Key::kDelete:
                deleteForward();
                continue;
            case Key::kBackspace:
                view.eraseBefore();
                continue;
            case Key::kEnter:
                if (std::optional<Answer> answer = chooseSelected()) {
                    return *answer;
                }
                continue;
            case Key::kOther:
                continue;
            case Key::kCharacter:
                break;
        }
        switch (key.character) {
            case L'\r':
                if (std::optional<Answer> answer = chooseSelected()) {
                    return *answer;
                }
                break;
            case 27:  // Esc
            case control('C'):
            case control('G'):
                return cancelled();
            case control('H'):
            case 127:
                view.eraseBefore();
                break;
            case control('W'):
                view.eraseWordBefore();
                break;
            case control('U'):
                view.eraseFilter();
                break;
            case control('A'):
                view.cursorToStart();
                break;
            case control('E'):
                view.cursorToEnd();
                break;
            case control('B'):
                view.moveCursor(-1);
                break;
            case control('F'):
                view.moveCursor(1);
                break;
            case control('D'):
                deleteForward();
                break;
            case 0x1F:  // Ctrl-_, Readline's undo: the last removal is undone
                if (!list.undoRemoval()) {
                    terminal.beep();
                }
                break;
            case control('R'):
                list.setHistoryOrder(!list.historyOrder());
                break;
            case control('Z'):
                // As at the host's prompt: the process stops, and fg brings the picker back
                // as it was.
                terminal.suspend();
                break;
            case control('P'):
            case control('K'):
                list.moveBy(-1);
                break;
            case control('N'):
            case control('J'):  // the line feed, apart from Enter's carriage return
                list.moveBy(1);
                break;
            default:
                if (key.character >= 0x20 && iswprint(static_cast<wint_t>(key.character))) {
                    if (std::optional<std::string> bytes = codePageBytes(key.character, encoding)) {
                        view.type(FilterCharacter{key.character, std::move(*bytes)});
                    } else {
                        terminal.beep();
                    }
                }
                break;
        }
    }
}

// Shows the picker on the terminal as well as the terminal allows. A signal that ended it
// is raised again once the terminal is back as it was, for the caller's handler to take.
Answer pickInTerminal(const std::vector<std::string>& texts, const TerminalEncoding& encoding) {
    Answer answer;
    int signal = 0;
    {
        Terminal terminal;
        if (terminal.isOpen()) {
            answer = pickOnScreen(terminal, texts, encoding);
            signal = terminal.endingSignal();
        } else if (terminal.lineInput() != nullptr) {
            answer = pickFromNumberedList(terminal.lineInput(), terminal.lineOutput(), texts,
                                          encoding, terminal.whyNot());
        } else {
            std::fprintf(stderr, "The picker cannot be shown, since %s; nothing is chosen.\n",
                         terminal.whyNot().c_str());
        }
    }
    if (signal != 0) {
        std::raise(signal);
    }
    return answer;
}

}  // namespace

FrontEnd terminal_front_end(TerminalEncoding encoding) {
    return [encoding = std::move(encoding)](const Request& request) {
        const std::vector<std::string> texts = request.texts();
        return pickInTerminal(texts, encoding);
    };
}

}  // namespace qam::picker
