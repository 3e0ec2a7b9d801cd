// The picker's terminal front end: the keys of the user applied to the list, with the
// texts carried between the host's code page and the terminal as the host configured.
#include <sys/ioctl.h>
#include <wchar.h>
#include <wctype.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Why the text cannot be chosen, or nothing when it can.
std::optional<std::string> whyNotChosen(const std::string& text) {
    if (text.size() <= choice_capacity) {
        return std::nullopt;
    }
    return "that text is " + std::to_string(text.size()) + " bytes long; at most " +
           std::to_string(choice_capacity) + " can be chosen";
}

std::wstring wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// How many texts the numbered list shows at a time; a text typed narrows it.
constexpr std::size_t kListedAtOnce = 20;

// The wide characters in the locale's multibyte encoding.
std::string encode(const std::wstring& text) {
    std::string bytes;
    mbstate_t state{};
    for (wchar_t character : text) {
        char buffer[MB_LEN_MAX];
        std::size_t length = wcrtomb(buffer, character, &state);
        if (length == kFailed) {
            bytes.push_back('?');
            state = mbstate_t{};
        } else {
            bytes.append(buffer, length);
        }
    }
    return bytes;
}

int columnsOf(std::FILE* out) {
    winsize size{};
    if (ioctl(fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

// The texts of the rows, numbered as in the whole list, each cut to a line of the terminal.
void listNumbered(std::FILE* out, const std::vector<std::string>& texts,
                  const std::vector<std::size_t>& shown, const TerminalEncoding& encoding) {
    const int numberColumns = 6;
    int width = std::max(columnsOf(out) - numberColumns - 1, 1);
    if (texts.empty()) {
        std::fputs("  (history is empty)\n", out);
    } else if (shown.empty()) {
        std::fputs("  (no match)\n", out);
    }
    for (std::size_t row = 0; row < shown.size() && row < kListedAtOnce; ++row) {
        const std::string& text = texts[shown[row]];
        std::wstring line = decode(encoding.toTerminal ? encoding.toTerminal(text) : text);
        std::fprintf(out, "%4zu  %s\n", shown[row] + 1,
                     encode(fitToWidth(line, width, L'~')).c_str());
    }
    if (shown.size() > kListedAtOnce) {
        std::fprintf(out, "      ... and %zu more; type a text to narrow the list\n",
                     shown.size() - kListedAtOnce);
    }
}

bool isNumber(const std::string& line) {
    return !line.empty() && line.find_first_not_of("0123456789") == std::string::npos;
}

std::optional<std::size_t> numberIn(const std::string& line, std::size_t count) {
    if (!isNumber(line) || line.size() > 9) {
        return std::nullopt;
    }
    std::size_t number = std::strtoul(line.c_str(), nullptr, 10);
    if (number == 0 || number > count) {
        return std::nullopt;
    }
    return number - 1;
}

volatile std::sig_atomic_t gContinued = 0;

void onContinue(int) {
    gContinued = 1;
}

// While the numbered list waits for a line, a stop and fg end the wait, so that the prompt
// shows again; the handler that was there before comes back afterwards.
class ContinueScope {
  public:
    ContinueScope() {
        gContinued = 0;
        struct sigaction action = {};
        action.sa_handler = onContinue;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no restart: the read must end
        sigaction(SIGCONT, &action, &mSaved);
    }
    ~ContinueScope() { sigaction(SIGCONT, &mSaved, nullptr); }
    ContinueScope(const ContinueScope&) = delete;
    ContinueScope& operator=(const ContinueScope&) = delete;

  private:
    struct sigaction mSaved = {};
};

// Reads a line of the numbered list after its prompt, the prompt shown again after a stop;
// false at the end of the input or when another signal, such as Ctrl-C's, ended the read.
bool readListAnswer(std::FILE* in, std::FILE* out, std::string& typed) {
    ContinueScope continued;
    char buffer[4096];
    for (;;) {
        std::fputs("Number or text to choose, text to narrow, Enter alone to cancel: ", out);
        std::fflush(out);
        errno = 0;
        if (std::fgets(buffer, sizeof buffer, in) != nullptr) {
            typed.assign(buffer, std::strcspn(buffer, "\r\n"));
            // Blanks around a number or a text are no part of it.
            std::size_t first = typed.find_first_not_of(' ');
            typed = first == std::string::npos
                        ? std::string()
                        : typed.substr(first, typed.find_last_not_of(' ') - first + 1);
            return true;
        }
        if (errno == EINTR && gContinued != 0) {
            gContinued = 0;
            std::clearerr(in);
            std::fputs("\n", out);
            continue;
        }
        return false;
    }
}

// The picker on a terminal that cannot place the cursor: the texts as a numbered list, and
// a line read in the terminal's own line editing. A number chooses that text, a text equal
// to one of the list chooses it, any other text narrows the list as the filter does, and
// an empty line (or the end of input) cancels.
Answer pickFromNumberedList(std::FILE* in, std::FILE* out, const std::vector<std::string>& texts,
                            const TerminalEncoding& encoding, const std::string& why) {
    std::fprintf(out, "The picker shows a numbered list, since %s.\n", why.c_str());
    PickerList list(texts, encoding.codePage);
    listNumbered(out, texts, list.shown(), encoding);
    for (;;) {
        std::string typed;
        if (!readListAnswer(in, out, typed)) {
            std::fputs("\n", out);
            return Answer{};
        }
        if (typed.empty()) {
            return Answer{};
        }
        std::optional<std::size_t> chosen = numberIn(typed, texts.size());
        if (!chosen && isNumber(typed)) {
            if (texts.empty()) {
                std::fprintf(out, "No text is numbered %s: the history is empty.\n", typed.c_str());
            } else {
                std::fprintf(out, "No text is numbered %s; the texts are numbered 1 to %zu.\n",
                             typed.c_str(), texts.size());
            }
            continue;
        }
        if (!chosen) {
            std::optional<std::string> text =
                encoding.fromTerminal ? encoding.fromTerminal(typed) : std::optional(typed);
            for (std::size_t index = 0; text && index < texts.size() && !chosen; ++index) {
                if (texts[index] == *text) {
                    chosen = index;
                }
            }
            if (!chosen) {
                list.setFilter(text.value_or(std::string("\0", 1)));
                listNumbered(out, texts, list.shown(), encoding);
                continue;
            }
        }
        if (std::optional<std::string> refused = whyNotChosen(texts[*chosen])) {
            std::fprintf(out, "Text %zu cannot be chosen: %s.\n", *chosen + 1, refused->c_str());
            continue;
        }
        return Answer{1, true, texts[*chosen]};
    }
}

constexpr wchar_t control(char letter) {
    return static_cast<wchar_t>(letter - '@');
}

// Runs the picker on the open screen until the user chooses or cancels; the answer to a
// cancel has no text.
Answer pickOnScreen(Terminal& terminal, const std::vector<std::string>& texts,
                    const TerminalEncoding& encoding) {
    PickerView view(
        texts,
        [&encoding](const std::string& text) {
            return decode(encoding.toTerminal ? encoding.toTerminal(text) : text);
        },
        encoding.codePage);
    PickerList& list = view.list();
    std::vector<std::size_t> removed;
    // Enter on a text that cannot be chosen says why, and the picker stays open.
    auto chooseSelected = [&]() -> std::optional<Answer> {
        const std::string* text = list.selectedText();
        if (text == nullptr) {
            return Answer{0, false, {}, removed};
        }
        if (std::optional<std::string> refused = whyNotChosen(*text)) {
            view.setNotice(wide("Too long to choose: " + std::to_string(text->size()) +
                                " bytes, at most " + std::to_string(choice_capacity)));
            terminal.beep();
            return std::nullopt;
        }
        return Answer{1, true, *text, removed};
    };
    auto removeSelected = [&] {
        if (std::optional<std::size_t> index = list.removeSelected()) {
            removed.push_back(*index);
        } else {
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
                    return Answer{0, false, {}, removed};
                }
                continue;
            case Key::kClosed:
                return Answer{0, false, {}, removed};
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
                removeSelected();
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
                return Answer{0, false, {}, removed};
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
                // Removes, as Delete does, while there is something to remove.
                if (list.selectedText() != nullptr) {
                    removeSelected();
                } else {
                    terminal.beep();
                }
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
    return [encoding = std::move(encoding)](HWND, const std::vector<std::string>& texts) {
        return pickInTerminal(texts, encoding);
    };
}

}  // namespace sim::picker
