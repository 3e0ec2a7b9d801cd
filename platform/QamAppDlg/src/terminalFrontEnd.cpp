// The picker's terminal front end: a full-screen list drawn with curses on the process's
// terminal, which it hands back as it found it, so that a host reading its lines with
// Readline on the same terminal goes on as before.
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>
#include <wchar.h>
#include <wctype.h>

#include "pickerList.h"
#include "pickersim.h"

// Last, because curses defines names of its own; the wide API shows Korean texts.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace sim::picker {
namespace {

// Milliseconds that a lone Esc waits for the rest of a key sequence before it cancels.
constexpr int kEscapeDelay = 25;
// Rows above the list: the title line and the filter line.
constexpr int kHeaderRows = 2;
const std::wstring kSelectedPrefix = L"> ";
const std::wstring kPlainPrefix = L"  ";
const std::wstring kFilterPrompt = L"Filter: ";

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
constexpr std::size_t kIncomplete = static_cast<std::size_t>(-2);

// Puts the environment's locale in force for character types while the picker runs, as
// curses needs it for wide characters, and the caller's locale back afterwards.
class LocaleScope {
  public:
    LocaleScope() {
        const char* current = std::setlocale(LC_CTYPE, nullptr);
        if (current != nullptr) {
            mSaved = current;
        }
        std::setlocale(LC_CTYPE, "");
    }
    ~LocaleScope() {
        if (!mSaved.empty()) {
            std::setlocale(LC_CTYPE, mSaved.c_str());
        }
    }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

  private:
    std::string mSaved;
};

// Keeps the handlers of the signals that curses takes over, and puts them back.
class SignalScope {
  public:
    SignalScope() {
        for (std::size_t i = 0; i < kCount; ++i) {
            sigaction(kSignals[i], nullptr, &mSaved[i]);
        }
    }
    ~SignalScope() {
        for (std::size_t i = 0; i < kCount; ++i) {
            sigaction(kSignals[i], &mSaved[i], nullptr);
        }
    }
    SignalScope(const SignalScope&) = delete;
    SignalScope& operator=(const SignalScope&) = delete;

  private:
    static constexpr std::size_t kCount = 5;
    static constexpr int kSignals[kCount] = {SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGWINCH};
    struct sigaction mSaved[kCount] = {};
};

// A curses screen on the process's terminal: /dev/tty, so that standard input may be a
// pipe, or else standard input and output when both are terminals. It is not open when
// there is no terminal or its type is unknown.
class TerminalScreen {
  public:
    TerminalScreen() {
        std::fflush(stdout);
        std::fflush(stderr);
        FILE* output = nullptr;
        FILE* input = nullptr;
        mTerminal = std::fopen("/dev/tty", "r+e");
        if (mTerminal != nullptr) {
            output = mTerminal;
            input = mTerminal;
        } else if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
            output = stdout;
            input = stdin;
        } else {
            return;
        }
        if (knowsTerminalType(fileno(output))) {
            mScreen = newterm(nullptr, output, input);
        }
    }
    ~TerminalScreen() {
        if (mScreen != nullptr) {
            keypad(stdscr, FALSE);
            endwin();
            delscreen(mScreen);
        }
        if (mTerminal != nullptr) {
            std::fclose(mTerminal);
        }
    }
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    bool isOpen() const { return mScreen != nullptr; }

  private:
    // Whether the terminal's description is found. A failing newterm leaks what it had
    // prepared; setupterm does not.
    static bool knowsTerminalType(int descriptor) {
        int error = 0;
        if (setupterm(nullptr, descriptor, &error) != OK) {
            return false;
        }
        del_curterm(cur_term);
        return true;
    }

    FILE* mTerminal = nullptr;
    SCREEN* mScreen = nullptr;
};

// Converts the text with an open converter; nothing when a byte sequence is invalid.
std::optional<std::string> convert(iconv_t converter, const std::string& text) {
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    std::string input(text);
    char* in = input.data();
    std::size_t inLeft = input.size();
    std::string output(text.size() * 4 + 16, '\0');
    std::size_t used = 0;
    for (;;) {
        char* out = output.data() + used;
        std::size_t outLeft = output.size() - used;
        std::size_t status = inLeft > 0 ? iconv(converter, &in, &inLeft, &out, &outLeft)
                                        : iconv(converter, nullptr, nullptr, &out, &outLeft);
        used = static_cast<std::size_t>(out - output.data());
        if (status != kFailed) {
            if (inLeft == 0) {
                break;
            }
            continue;
        }
        if (errno != E2BIG) {
            return std::nullopt;
        }
        output.resize(output.size() * 2);
    }
    output.resize(used);
    return output;
}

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

// Between the texts' code page 949 and the terminal's encoding, the locale's codeset.
class TextCodec {
  public:
    TextCodec() {
        const char* codeset = nl_langinfo(CODESET);
        mToTerminal = iconv_open(codeset, "CP949");
        mFromTerminal = iconv_open("CP949", codeset);
    }
    ~TextCodec() {
        if (mToTerminal != kNoConverter) {
            iconv_close(mToTerminal);
        }
        if (mFromTerminal != kNoConverter) {
            iconv_close(mFromTerminal);
        }
    }
    TextCodec(const TextCodec&) = delete;
    TextCodec& operator=(const TextCodec&) = delete;

    // The text as the terminal shows it; its own bytes when it does not convert.
    std::wstring forDisplay(const std::string& text) const {
        std::optional<std::string> converted;
        if (mToTerminal != kNoConverter) {
            converted = convert(mToTerminal, text);
        }
        return decode(converted ? *converted : text);
    }

    // The code page 949 bytes of a typed character; nothing when the code page has no such
    // character, so that it could match no text.
    std::optional<std::string> toCodePage(wchar_t typed) const {
        char buffer[MB_LEN_MAX];
        mbstate_t state{};
        std::size_t length = wcrtomb(buffer, typed, &state);
        if (length == kFailed) {
            return std::nullopt;
        }
        std::string bytes(buffer, length);
        if (mFromTerminal == kNoConverter) {
            return bytes;
        }
        return convert(mFromTerminal, bytes);
    }

  private:
    iconv_t mToTerminal = kNoConverter;
    iconv_t mFromTerminal = kNoConverter;
};

// Key sequences that terminals send whatever their terminal description says, so that
// arrows and page keys work under a TERM that does not quite match the terminal.
void bindCommonKeySequences() {
    struct Binding {
        const char* sequence;
        int key;
    };
    static const Binding kBindings[] = {
        {"\033[A", KEY_UP},    {"\033OA", KEY_UP},     {"\033[B", KEY_DOWN},
        {"\033OB", KEY_DOWN},  {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
        {"\033[1~", KEY_HOME}, {"\033[7~", KEY_HOME},  {"\033[H", KEY_HOME},
        {"\033OH", KEY_HOME},  {"\033[4~", KEY_END},   {"\033[8~", KEY_END},
        {"\033[F", KEY_END},   {"\033OF", KEY_END},
    };
    for (const Binding& binding : kBindings) {
        if (key_defined(binding.sequence) == 0) {
            define_key(binding.sequence, binding.key);
        }
    }
}

void setUpInput() {
    raw();
    noecho();
    meta(stdscr, TRUE);
    keypad(stdscr, TRUE);
    set_escdelay(kEscapeDelay);
    bindCommonKeySequences();
    curs_set(1);
}

// One character of the filter as typed and as it matches the texts.
struct FilterCharacter {
    wchar_t typed;
    std::string bytes;
};

class PickerScreen {
  public:
    PickerScreen(const std::vector<std::string>& texts, const TextCodec& codec) : mList(texts) {
        mShownTexts.reserve(texts.size());
        for (const std::string& text : texts) {
            mShownTexts.push_back(codec.forDisplay(text));
        }
        mMarker = ::wcwidth(L'\u2026') == 1 ? L'\u2026' : L'~';
    }

    PickerList& list() { return mList; }

    std::size_t listRows() const {
        int rows = getmaxy(stdscr) - kHeaderRows;
        return rows > 0 ? static_cast<std::size_t>(rows) : 1;
    }

    void type(FilterCharacter character) {
        mFilter.push_back(std::move(character));
        applyFilter();
    }
    void eraseLast() {
        if (!mFilter.empty()) {
            mFilter.pop_back();
            applyFilter();
        }
    }
    void eraseFilter() {
        mFilter.resize(0);
        applyFilter();
    }

    void draw() {
        werase(stdscr);
        int width = getmaxx(stdscr);
        drawTitle(width);
        drawList(width);
        drawFilter(width);
        wrefresh(stdscr);
    }

  private:
    void applyFilter() {
        std::string pattern;
        for (const FilterCharacter& character : mFilter) {
            pattern += character.bytes;
        }
        mList.setFilter(pattern);
    }

    void drawTitle(int width) {
        std::wstring title = L"History (" + std::to_wstring(mList.shown().size()) + L" of " +
                             std::to_wstring(mList.total()) + L")";
        const std::wstring hint = L"Enter: choose  Esc: cancel";
        int gap = width - static_cast<int>(title.size() + hint.size());
        if (gap >= 2) {
            title += std::wstring(static_cast<std::size_t>(gap), L' ') + hint;
        }
        wattron(stdscr, A_BOLD);
        mvwaddwstr(stdscr, 0, 0, fitToWidth(title, width, mMarker).c_str());
        wattroff(stdscr, A_BOLD);
    }

    void drawList(int width) {
        int textWidth = width - static_cast<int>(kSelectedPrefix.size());
        if (getmaxy(stdscr) <= kHeaderRows || textWidth <= 0) {
            return;
        }
        const std::vector<std::size_t>& shown = mList.shown();
        if (shown.empty()) {
            const wchar_t* note = mList.total() == 0 ? L"(history is empty)" : L"(no match)";
            mvwaddwstr(stdscr, kHeaderRows, 0,
                       fitToWidth(kPlainPrefix + note, width, mMarker).c_str());
            return;
        }
        std::size_t rows = listRows();
        std::size_t top = mList.firstVisibleRow(rows);
        for (std::size_t row = top; row < shown.size() && row < top + rows; ++row) {
            bool selected = row == mList.selectedRow();
            std::wstring line = (selected ? kSelectedPrefix : kPlainPrefix) +
                                fitToWidth(mShownTexts[shown[row]], textWidth, mMarker);
            int y = kHeaderRows + static_cast<int>(row - top);
            mvwaddwstr(stdscr, y, 0, line.c_str());
            if (selected) {
                mvwchgat(stdscr, y, 0, -1, A_REVERSE, 0, nullptr);
            }
        }
    }

    // The filter line ends at the cursor; a filter too long for it shows its end.
    void drawFilter(int width) {
        int room = width - static_cast<int>(kFilterPrompt.size()) - 1;
        std::wstring tail;
        int used = 0;
        for (auto it = mFilter.rbegin(); it != mFilter.rend(); ++it) {
            int cells = ::wcwidth(it->typed);
            cells = cells < 0 ? 1 : cells;
            if (used + cells > room) {
                break;
            }
            used += cells;
            tail.insert(tail.begin(), it->typed);
        }
        mvwaddwstr(stdscr, 1, 0, fitToWidth(kFilterPrompt + tail, width, mMarker).c_str());
        int cursor = static_cast<int>(kFilterPrompt.size()) + used;
        wmove(stdscr, 1, cursor < width ? cursor : width - 1);
    }

    PickerList mList;
    std::vector<std::wstring> mShownTexts;
    std::vector<FilterCharacter> mFilter;
    wchar_t mMarker;
};

Answer chooseSelected(const PickerList& list) {
    const std::string* text = list.selectedText();
    if (text == nullptr) {
        return Answer{};
    }
    return Answer{1, true, *text};
}

constexpr wint_t control(char letter) {
    return static_cast<wint_t>(letter - '@');
}

// Runs the picker until the user chooses or cancels; the answer to a cancel has no text.
Answer pickInTerminal(const std::vector<std::string>& texts) {
    LocaleScope locale;
    SignalScope signals;
    TerminalScreen terminal;
    if (!terminal.isOpen()) {
        return Answer{};
    }
    setUpInput();
    TextCodec codec;
    PickerScreen screen(texts, codec);
    PickerList& list = screen.list();
    for (;;) {
        screen.draw();
        wint_t key = 0;
        errno = 0;
        int kind = wget_wch(stdscr, &key);
        if (kind == ERR) {
            if (errno == EINTR) {
                continue;
            }
            // The terminal is gone or gives no more input.
            return Answer{};
        }
        long page = static_cast<long>(screen.listRows());
        if (kind == KEY_CODE_YES) {
            switch (key) {
                case KEY_UP:
                    list.moveBy(-1);
                    break;
                case KEY_DOWN:
                    list.moveBy(1);
                    break;
                case KEY_PPAGE:
                    list.moveBy(-page);
                    break;
                case KEY_NPAGE:
                    list.moveBy(page);
                    break;
                case KEY_HOME:
                case KEY_FIND:
                case KEY_A1:
                    list.moveToFirst();
                    break;
                case KEY_END:
                case KEY_SELECT:
                case KEY_C1:
                    list.moveToLast();
                    break;
                case KEY_BACKSPACE:
                    screen.eraseLast();
                    break;
                case KEY_ENTER:
                    return chooseSelected(list);
                default:
                    break;
            }
            continue;
        }
        switch (key) {
            case L'\r':
            case L'\n':
                return chooseSelected(list);
            case 27:  // Esc
            case control('C'):
            case control('G'):
                return Answer{};
            case control('H'):
            case 127:
                screen.eraseLast();
                break;
            case control('U'):
                screen.eraseFilter();
                break;
            case control('P'):
                list.moveBy(-1);
                break;
            case control('N'):
                list.moveBy(1);
                break;
            default:
                if (key >= 0x20 && iswprint(key)) {
                    wchar_t typed = static_cast<wchar_t>(key);
                    if (std::optional<std::string> bytes = codec.toCodePage(typed)) {
                        screen.type(FilterCharacter{typed, std::move(*bytes)});
                    } else {
                        beep();
                    }
                }
                break;
        }
    }
}

}  // namespace

FrontEnd terminal_front_end() {
    return [](HWND, const std::vector<std::string>& texts) { return pickInTerminal(texts); };
}

}  // namespace sim::picker
