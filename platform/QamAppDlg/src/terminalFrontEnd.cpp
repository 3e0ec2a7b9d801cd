// The picker's terminal front end: the keys of the user applied to the list, with the
// texts carried between the host's code page and the terminal as the host configured.
#include <wchar.h>
#include <wctype.h>

#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pickerView.h"
#include "pickersim.h"
#include "terminal.h"

namespace sim::picker {
namespace {

constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
constexpr std::size_t kIncomplete = static_cast<std::size_t>(-2);

// The text in the locale's multibyte encoding as wide characters; each byte that does not
// begin a valid character becomes '?'.
std::wstring decode(const std::string& bytes) {
    std::wstring result;
    mbstate_t state{};
    std::size_t at = 0;
    while (at < bytes.size()) {
        wchar_t character = 0;
        std::size_t length = mbrtowc(&character, bytes.data() + at, bytes.size() - at, &state);
        if (length == kFailed || length == kIncomplete || length == 0) {
            character = L'?';
            length = 1;
            state = mbstate_t{};
        }
        result.push_back(character);
        at += length;
    }
    return result;
}

std::vector<std::wstring> shownTexts(const std::vector<std::string>& texts,
                                     const TerminalEncoding& encoding) {
    std::vector<std::wstring> shown;
    shown.reserve(texts.size());
    for (const std::string& text : texts) {
        shown.push_back(decode(encoding.toTerminal ? encoding.toTerminal(text) : text));
    }
    return shown;
}

// The code page bytes of a typed character; nothing when the code page has no such
// character, so that it could match no text.
std::optional<std::string> codePageBytes(wchar_t typed, const TerminalEncoding& encoding) {
    char buffer[MB_LEN_MAX];
    mbstate_t state{};
    std::size_t length = wcrtomb(buffer, typed, &state);
    if (length == kFailed) {
        return std::nullopt;
    }
    std::string bytes(buffer, length);
    if (!encoding.fromTerminal) {
        return bytes;
    }
    return encoding.fromTerminal(bytes);
}

Answer chooseSelected(const PickerList& list) {
    const std::string* text = list.selectedText();
    if (text == nullptr) {
        return Answer{};
    }
    return Answer{1, true, *text};
}

constexpr wchar_t control(char letter) {
    return static_cast<wchar_t>(letter - '@');
}

// Runs the picker until the user chooses or cancels; the answer to a cancel has no text.
Answer pickInTerminal(const std::vector<std::string>& texts, const TerminalEncoding& encoding) {
    Terminal terminal;
    if (!terminal.isOpen()) {
        return Answer{};
    }
    PickerView view(texts, shownTexts(texts, encoding), encoding.codePage);
    PickerList& list = view.list();
    for (;;) {
        view.draw();
        Key key = terminal.readKey();
        long page = static_cast<long>(view.listRows());
        switch (key.kind) {
            case Key::kInterrupt:
                continue;
            case Key::kClosed:
                return Answer{};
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
            case Key::kHome:
                list.moveToFirst();
                continue;
            case Key::kEnd:
                list.moveToLast();
                continue;
            case Key::kBackspace:
                view.eraseLast();
                continue;
            case Key::kEnter:
                return chooseSelected(list);
            case Key::kOther:
                continue;
            case Key::kCharacter:
                break;
        }
        switch (key.character) {
            case L'\r':
            case L'\n':
                return chooseSelected(list);
            case 27:  // Esc
            case control('C'):
            case control('G'):
                return Answer{};
            case control('H'):
            case 127:
                view.eraseLast();
                break;
            case control('U'):
                view.eraseFilter();
                break;
            case control('P'):
                list.moveBy(-1);
                break;
            case control('N'):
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

}  // namespace

FrontEnd terminal_front_end(TerminalEncoding encoding) {
    return [encoding = std::move(encoding)](HWND, const std::vector<std::string>& texts) {
        return pickInTerminal(texts, encoding);
    };
}

}  // namespace sim::picker
