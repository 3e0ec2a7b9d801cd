#include "terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

// Last, because curses defines names of its own; the wide API shows Korean texts.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

#include "terminalText.h"

namespace qam::picker {
namespace {

// Milliseconds that a lone Esc waits for the rest of a key sequence before it cancels, and
// that each byte of a mouse report may keep the next waiting before the report is dropped.
constexpr int kEscapeDelay = 25;

// The mouse as fzf has it reported: button presses and releases (1000), in SGR's form
// (1006), which has no limit of columns; a terminal without SGR sends X10's form instead.
constexpr const char* kMouseOn = "\033[?1000h\033[?1006h";
constexpr const char* kMouseOff = "\033[?1006l\033[?1000l";

// Two presses on one line within this time are a double click, as in fzf.
constexpr std::chrono::milliseconds kDoubleClickTime(500);

// The most bytes of parameters that an SGR mouse report has ("64;1000;1000"), with room.
constexpr std::size_t kMouseReportLength = 24;

// Why the terminal's type allows no screen, or nothing when it does: its description must
// be found and must move the cursor. A failing newterm leaks what it had prepared;
// setupterm does not.
std::string whyNoScreen(int descriptor) {
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == 0) {
        return "TERM is not set";
    }
    int error = 0;
    if (setupterm(nullptr, descriptor, &error) != OK) {
        return std::string("the terminal type \"") + type + "\" is unknown";
    }
    char* cursorAddress = tigetstr("cup");
    bool movesCursor = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    if (!movesCursor) {
        return std::string("the terminal type \"") + type + "\" has no cursor control";
    }
    return std::string();
}

volatile std::sig_atomic_t gEndingSignal = 0;
volatile std::sig_atomic_t gResized = 0;

void onEndingSignal(int signal) {
    gEndingSignal = signal;
}

void onResize(int) {
    gResized = 1;
}

// Hands the signal to the handler, with no restart of the call it comes in: the wait for a
// key must end.
void catchWithoutRestart(int signal, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(signal, &action, nullptr);
}

// The picker hears of resizes itself, whoever had the signal before: curses installs a
// handler of its own only where the signal has its default handling, which a host reading
// its line with Readline does not leave while Ctrl-R opens the picker. Caught before
// curses starts, so that curses leaves it to the picker.
void catchResizes() {
    gResized = 0;
    catchWithoutRestart(SIGWINCH, onResize);
}

// The signals that end the picker while its screen is open, instead of the process with
// the terminal left raw.
constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM};

void catchEndingSignals() {
    gEndingSignal = 0;
    for (int signal : kEndingSignals) {
        catchWithoutRestart(signal, onEndingSignal);
    }
}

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
        {"\033[F", KEY_END},   {"\033OF", KEY_END},    {"\033[D", KEY_LEFT},
        {"\033OD", KEY_LEFT},  {"\033[C", KEY_RIGHT},  {"\033OC", KEY_RIGHT},
        {"\033[3~", KEY_DC},
    };
    for (const Binding& binding : kBindings) {
        if (key_defined(binding.sequence) == 0) {
            define_key(binding.sequence, binding.key);
        }
    }
}

// The arrows with Ctrl or Shift, as xterm and tmux send them whatever the terminal's
// description says, and the codes that curses gives for them on this screen.
struct ModifiedArrow {
    const char* sequence;
    KeyPress press;
};
const ModifiedArrow kModifiedArrows[] = {
    {"\033[1;5D", KeyPress{KeyPress::kLeft, true}},
    {"\033[1;5C", KeyPress{KeyPress::kRight, true}},
    {"\033[1;2D", KeyPress{KeyPress::kLeft, false, 0, false, true}},
    {"\033[1;2C", KeyPress{KeyPress::kRight, false, 0, false, true}},
};
constexpr std::size_t kModifiedArrowCount = sizeof kModifiedArrows / sizeof kModifiedArrows[0];
int gModifiedArrowCodes[kModifiedArrowCount] = {};

void bindModifiedArrows() {
    for (std::size_t i = 0; i < kModifiedArrowCount; ++i) {
        int code = key_defined(kModifiedArrows[i].sequence);
        if (code <= 0) {
            // A code of the picker's own, past those that curses gives out.
            code = KEY_MAX + 1 + static_cast<int>(i);
            define_key(kModifiedArrows[i].sequence, code);
        }
        gModifiedArrowCodes[i] = code;
    }
}

void setUpInput() {
    raw();
    // Enter then reads as a carriage return, apart from Ctrl-J's line feed.
    nonl();
    noecho();
    meta(stdscr, TRUE);
    keypad(stdscr, TRUE);
    set_escdelay(kEscapeDelay);
    bindCommonKeySequences();
    bindModifiedArrows();
    curs_set(1);
    // The picker reads the mouse's reports itself (Terminal::mouseReport): curses would wait
    // for ever on one cut short, and knows only the form of the terminal's description.
    const char* mouseKey = tigetstr("kmous");
    if (mouseKey != nullptr && mouseKey != reinterpret_cast<char*>(-1)) {
        define_key(mouseKey, 0);
    }
}

// The inline picker's rows on a terminal of `rows` rows: as many as asked, or the percent
// asked of them but at least the least a percent gives; at least three, at most all.
int areaRows(const TerminalHeight& height, int rows) {
    int wanted = height.rows;
    if (wanted == 0) {
        wanted = std::max(rows * height.percent / 100, TerminalHeight::kLeastPercentRows);
    }
    return std::min(std::max(wanted, 3), rows);
}

bool wantsInline(const TerminalHeight& height) {
    return height.rows > 0 || height.percent > 0;
}

// The terminal's size; false when it gives none.
bool sizeOf(std::FILE* terminal, winsize& size) {
    return ioctl(fileno(terminal), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0;
}

std::string cursorUp(int rows) {
    return rows > 0 ? "\033[" + std::to_string(rows) + "A" : std::string();
}

// A row of the screen as the terminal draws it: its characters with their bold, underline
// and reverse, blanks at its end left to erasing the rest of the line.
std::string rowForTerminal(int y, int width) {
    struct Cell {
        std::wstring text;
        attr_t attributes;
    };
    std::vector<Cell> cells;
    int drawn = 0;
    for (int x = 0; x < width;) {
        cchar_t cell{};
        if (mvwin_wch(stdscr, y, x, &cell) == ERR) {
            break;
        }
        wchar_t text[CCHARW_MAX + 1] = {};
        attr_t attributes = 0;
        short pair = 0;
        getcchar(&cell, text, &attributes, &pair, nullptr);
        cells.push_back(Cell{text, attributes & (A_BOLD | A_UNDERLINE | A_REVERSE)});
        x += std::max(wcwidth(text[0]), 1);
        drawn = x;
    }
    while (!cells.empty() && cells.back().text == L" " && cells.back().attributes == 0) {
        cells.pop_back();
        --drawn;
    }
    std::string line;
    attr_t current = 0;
    for (const Cell& cell : cells) {
        if (cell.attributes != current) {
            current = cell.attributes;
            line += "\033[0";
            line += (current & A_BOLD) ? ";1" : "";
            line += (current & A_UNDERLINE) ? ";4" : "";
            line += (current & A_REVERSE) ? ";7" : "";
            line += "m";
        }
        line += encode(cell.text);
    }
    if (current != 0) {
        line += "\033[0m";
    }
    // A line drawn to its last column leaves the cursor there, where erasing would take
    // that column too.
    if (drawn < width) {
        line += "\033[K";
    }
    return line;
}

// What a named key of curses is to the picker; some keypads send Find and Select, or
// the corners of the keypad, for Home and End.
// The bytes that the terminal sent for a code of curses: the byte itself, or the sequence
// of a named key as its terminal description gives it (nothing for the others).
std::string sentFor(int code) {
    if (code >= 0 && code <= 0xFF) {
        return std::string(1, static_cast<char>(code));
    }
    if (code >= KEY_MIN && code != KEY_RESIZE && code != KEY_MOUSE) {
        if (char* sequence = keybound(code, 0)) {
            std::string sent(sequence);
            std::free(sequence);
            return sent;
        }
    }
    return std::string();
}

Key namedKey(wint_t code) {
    for (std::size_t i = 0; i < kModifiedArrowCount; ++i) {
        if (static_cast<wint_t>(gModifiedArrowCodes[i]) == code) {
            return Key{Key::kPress, kModifiedArrows[i].press};
        }
    }
    auto press = [](KeyPress::Named named) { return Key{Key::kPress, KeyPress{named}}; };
    switch (code) {
        case KEY_UP:
            return press(KeyPress::kUp);
        case KEY_DOWN:
            return press(KeyPress::kDown);
        case KEY_PPAGE:
            return press(KeyPress::kPageUp);
        case KEY_NPAGE:
            return press(KeyPress::kPageDown);
        case KEY_HOME:
        case KEY_FIND:
        case KEY_A1:
            return press(KeyPress::kHome);
        case KEY_END:
        case KEY_SELECT:
        case KEY_C1:
            return press(KeyPress::kEnd);
        case KEY_LEFT:
            return press(KeyPress::kLeft);
        case KEY_RIGHT:
            return press(KeyPress::kRight);
        case KEY_DC:
            return press(KeyPress::kDelete);
        case KEY_BACKSPACE:
            return press(KeyPress::kBackspace);
        case KEY_ENTER:
            return press(KeyPress::kEnter);
        default:
            return Key{Key::kOther, {}};
    }
}

}  // namespace

LocaleScope::LocaleScope() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    if (current != nullptr) {
        mSaved = current;
    }
    std::setlocale(LC_CTYPE, "");
}

LocaleScope::~LocaleScope() {
    if (!mSaved.empty()) {
        std::setlocale(LC_CTYPE, mSaved.c_str());
    }
}

const int SignalScope::kSignals[kCount] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH};

SignalScope::SignalScope() {
    for (std::size_t i = 0; i < kCount; ++i) {
        sigaction(kSignals[i], nullptr, &mSaved[i]);
    }
}

SignalScope::~SignalScope() {
    for (std::size_t i = 0; i < kCount; ++i) {
        sigaction(kSignals[i], &mSaved[i], nullptr);
    }
}

Terminal::Terminal(TerminalHeight height) : mHeight(height) {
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
        mWhyNot = "there is no terminal";
        return;
    }
    mInput = input;
    mOutput = output;
    mWhyNot = whyNoScreen(fileno(output));
    if (!mWhyNot.empty()) {
        return;
    }
    // Caught before curses starts, so that curses leaves them to the picker.
    catchEndingSignals();
    catchResizes();
    winsize size{};
    if (wantsInline(mHeight) && sizeOf(output, size) &&
        areaRows(mHeight, size.ws_row) < size.ws_row) {
        if (!openInline(areaRows(mHeight, size.ws_row), size.ws_col)) {
            mWhyNot = "the terminal could not be set up";
        }
        return;
    }
    mScreen = newterm(nullptr, output, input);
    if (mScreen == nullptr) {
        mWhyNot = "the terminal could not be set up";
        return;
    }
    setUpInput();
    reportMouse(true);
}

// Curses on a pseudo-terminal of the area's size, reading keys from the terminal, which
// takes the modes that curses would have given it; the area made below the cursor's line.
bool Terminal::openInline(int rows, int width) {
    mPseudo = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    if (mPseudo < 0 || grantpt(mPseudo) != 0 || unlockpt(mPseudo) != 0 ||
        ptsname_r(mPseudo, name, sizeof name) != 0) {
        return false;
    }
    // What curses writes there is read by no one: never blocking on it, it is dropped.
    fcntl(mPseudo, F_SETFL, fcntl(mPseudo, F_GETFL) | O_NONBLOCK);
    int screen = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (screen < 0) {
        return false;
    }
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(width);
    ioctl(screen, TIOCSWINSZ, &size);
    mPseudoScreen = fdopen(screen, "r+");
    if (mPseudoScreen == nullptr) {
        close(screen);
        return false;
    }
    if (tcgetattr(fileno(mInput), &mModes) != 0) {
        return false;
    }
    mScreen = newterm(nullptr, mPseudoScreen, mInput);
    if (mScreen == nullptr) {
        return false;
    }
    mArea = rows;
    takeModes();
    setUpInput();
    return true;
}

// A click selects a row, a double click chooses it, the wheel moves the selection; the
// terminal reports the mouse only while the full screen is open (the inline area has no
// fixed place on the screen for a report's row to name).
void Terminal::reportMouse(bool on) {
    if (isInline()) {
        return;
    }
    std::fputs(on ? kMouseOn : kMouseOff, mOutput);
    std::fflush(mOutput);
}

Terminal::~Terminal() {
    if (mScreen != nullptr) {
        if (!mGivenBack) {
            keypad(stdscr, FALSE);
            endwin();
            reportMouse(false);
        }
        delscreen(mScreen);
        if (isInline() && !mGivenBack) {
            eraseArea();
            giveModesBack();
        }
    }
    if (mPseudoScreen != nullptr) {
        std::fclose(mPseudoScreen);
    }
    if (mPseudo >= 0) {
        close(mPseudo);
    }
    if (mTerminal != nullptr) {
        std::fclose(mTerminal);
    }
}

// Writes all of the bytes: a resize comes as a signal that interrupts a write, and a frame
// cut short would leave the cursor off the area's first line.
void Terminal::write(const std::string& bytes) {
    std::fflush(mOutput);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = ::write(fileno(mOutput), bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && errno != EINTR) {
            return;
        }
    }
}

// The modes curses gives a terminal it reads single keys from: no line editing, no echo,
// no signals from keys, Enter read as a carriage return; output as it was.
void Terminal::takeModes() {
    termios modes = mModes;
    modes.c_iflag &=
        ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | PARMRK | ISTRIP);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    setModes(modes);
}

void Terminal::giveModesBack() {
    setModes(mModes);
}

void Terminal::setModes(const termios& modes) {
    while (tcsetattr(fileno(mInput), TCSADRAIN, &modes) != 0 && errno == EINTR) {
    }
}

// Erases the area from its first line down, the cursor left at the start of that line.
void Terminal::eraseArea() {
    write("\r" + cursorUp(mCursorRow) + "\033[J\033[?25h");
    mCursorRow = 0;
}

// Inline, a frame writes every row from the area's first line down, so that it makes the
// rows it needs, scrolling the transcript up when they would reach past the bottom.
void Terminal::present() {
    if (!isInline()) {
        doupdate();
        return;
    }
    char dropped[4096];
    while (read(mPseudo, dropped, sizeof dropped) > 0) {
    }
    // A resize may come before its signal does: a frame of the old width would wrap on the
    // terminal and take more lines than the area has.
    winsize size{};
    if (sizeOf(mOutput, size) &&
        (size.ws_col != getmaxx(stdscr) || areaRows(mHeight, size.ws_row) != getmaxy(stdscr))) {
        followResize();
        mRedraw = true;
        return;
    }
    int rows = getmaxy(stdscr);
    int width = getmaxx(stdscr);
    int cursorY = getcury(stdscr);
    int cursorX = getcurx(stdscr);
    // Without wrapping while it draws, so that a resize in the middle of a frame cannot make
    // a row take two lines.
    std::string frame = "\033[?25l\033[?7l\r" + cursorUp(mCursorRow);
    for (int y = 0; y < rows; ++y) {
        frame += rowForTerminal(y, width);
        if (y + 1 < rows) {
            frame += "\r\n";
        }
    }
    frame += "\r" + cursorUp(rows - 1 - cursorY);
    if (cursorX > 0) {
        frame += "\033[" + std::to_string(cursorX) + "C";
    }
    frame += "\033[?7h\033[?25h";
    mCursorRow = cursorY;
    // Reading the cells moved curses' cursor: back where the view left it, unseen.
    wmove(stdscr, cursorY, cursorX);
    wnoutrefresh(stdscr);
    write(frame);
}

// Takes the terminal's new size. Inline, the cursor is on the area's first line, where the
// terminal kept it: the area is erased from there, to be drawn anew at its height for the
// new size.
void Terminal::followResize() {
    gResized = 0;
    winsize size{};
    if (!sizeOf(mOutput, size)) {
        return;
    }
    if (!isInline()) {
        resize_term(size.ws_row, size.ws_col);
        return;
    }
    eraseArea();
    mArea = areaRows(mHeight, size.ws_row);
    winsize area{};
    area.ws_row = static_cast<unsigned short>(mArea);
    area.ws_col = size.ws_col;
    ioctl(fileno(mPseudoScreen), TIOCSWINSZ, &area);
    resize_term(mArea, size.ws_col);
}

// The next code of curses: a byte, a named key, or ERR when none came within `wait`
// milliseconds (-1 waits for ever) or a signal came.
int Terminal::nextCode(int wait) {
    if (mAhead != -1) {
        int code = mAhead;
        mAhead = -1;
        return code;
    }
    wtimeout(stdscr, wait);
    errno = 0;
    int code = wgetch(stdscr);
    wtimeout(stdscr, -1);
    if (mRecording) {
        mRecorded += sentFor(code);
    }
    return code;
}

bool Terminal::inputPending() {
    if (mScreen == nullptr) {
        return false;
    }
    if (mAhead == -1) {
        int code = nextCode(0);
        if (code == ERR) {
            return false;
        }
        mAhead = code;
    }
    return true;
}

Key Terminal::readKey() {
    if (mRedraw) {
        mRedraw = false;
        return Key{Key::kResized, {}};
    }
    int code = gResized ? ERR : nextCode(-1);
    if (code == ERR && gResized) {
        followResize();
        return Key{Key::kResized, {}};
    }
    if (code == ERR) {
        return Key{errno == EINTR ? Key::kInterrupt : Key::kClosed, {}};
    }
    if (code == 27) {
        return afterEscape();
    }
    return character(code, false);
}

// A lone Esc, or Alt and the key after it, or a sequence of the terminal skipped whole.
Key Terminal::afterEscape() {
    mAfterEscape.clear();
    int next = nextCode(kEscapeDelay);
    if (next == ERR) {
        return Key{Key::kPress, KeyPress{KeyPress::kCharacter, false, 27}};
    }
    if (next == '[') {
        int code = nextCode(kEscapeDelay);
        if (code == '<' || code == 'M') {
            return mouseReport(code == '<');
        }
        mAhead = code;
    }
    if (next == '[' || next == 'O') {
        // A sequence that curses did not know: for '[' parameters and intermediates up to a
        // final byte, for 'O' the final byte alone. Whatever else follows is read next.
        int code = nextCode(kEscapeDelay);
        while (next == '[' && code >= 0x20 && code <= 0x3F) {
            code = nextCode(kEscapeDelay);
        }
        if (code != ERR && (code < 0x40 || code > 0x7E)) {
            mAhead = code;
        }
        return Key{Key::kOther, {}};
    }
    mRecorded = sentFor(next);
    mRecording = true;
    Key key = character(next, true);
    mRecording = false;
    KeyPress plain = key.press;
    plain.alt = false;
    if (key.kind == Key::kPress && commandFor(key.press) == commandFor(plain)) {
        // No Alt key of the picker's: the Esc that it is, which closes the picker; what
        // followed it is the next reader's, unless it is an Esc again, which would make an
        // Alt key of the next key there.
        mAfterEscape = next == 27 ? std::string() : mRecorded;
        return Key{Key::kPress, KeyPress{KeyPress::kCharacter, false, 27}};
    }
    return key;
}

// A mouse report after its "ESC [": SGR's "< BUTTON ; COLUMN ; LINE" and M for a press or m
// for a release, or X10's "M" and three bytes, each 32 past the button, column and line
// (counted from 1). A report cut short is dropped once no byte comes for a while; a byte
// that cannot be part of it (Esc, Enter, Ctrl-C, an arrow) ends it and is read as itself.
Key Terminal::mouseReport(bool sgr) {
    int values[3] = {0, 0, 0};
    bool pressed = true;
    if (sgr) {
        std::size_t field = 0;
        std::size_t length = 0;
        for (;;) {
            int code = nextCode(kEscapeDelay);
            if (code == ERR) {
                return Key{Key::kOther, {}};
            }
            if (code == 'M' || code == 'm') {
                pressed = code == 'M';
                if (field != 2) {
                    return Key{Key::kOther, {}};  // a report of another form
                }
                break;
            }
            bool digit = code >= '0' && code <= '9';
            if ((!digit && code != ';') || ++length > kMouseReportLength) {
                if (code < 0x40 || code > 0x7E) {
                    mAhead = code;  // not a final byte: a key of its own
                }
                return Key{Key::kOther, {}};
            }
            if (code == ';') {
                if (++field > 2) {
                    return skipReport();
                }
            } else {
                values[field] = values[field] * 10 + (code - '0');
            }
        }
    } else {
        for (int& value : values) {
            int code = nextCode(kEscapeDelay);
            if (code == ERR || code < 32 || code > 0xFF) {
                if (code != ERR) {
                    mAhead = code;
                }
                return Key{Key::kOther, {}};
            }
            value = code - 32;
        }
        // X10 says only that some button was released.
        pressed = (values[0] & 3) != 3 || (values[0] & 64) != 0;
    }
    return mouseKey(values[0], values[2] - 1, pressed);
}

// The rest of a report of a form the picker does not read, up to its final byte.
Key Terminal::skipReport() {
    for (std::size_t length = 0; length < kMouseReportLength; ++length) {
        int code = nextCode(kEscapeDelay);
        if (code == ERR || (code >= 0x40 && code <= 0x7E)) {
            break;
        }
        if (code < 0x20 || code > 0x3F) {
            mAhead = code;
            break;
        }
    }
    return Key{Key::kOther, {}};
}

// The picker's mouse key of a report's button on a screen line: a press of the first
// button (a double click when it is the second on that line in a short time), or the wheel.
Key Terminal::mouseKey(int button, int line, bool pressed) {
    constexpr int kMotion = 32;
    constexpr int kWheel = 64;
    if (!pressed || (button & kMotion) != 0 || line < 0) {
        return Key{Key::kOther, {}};
    }
    Key key{Key::kMouse, {}};
    key.line = line;
    if ((button & kWheel) != 0) {
        if ((button & 3) > 1) {
            return Key{Key::kOther, {}};  // the wheel's sideways
        }
        key.mouse = (button & 1) != 0 ? Key::kWheelDown : Key::kWheelUp;
        return key;
    }
    if ((button & 3) != 0) {
        return Key{Key::kOther, {}};  // the middle and right buttons
    }
    auto now = std::chrono::steady_clock::now();
    bool again = mLastClick && mLastClickLine == line && now - *mLastClick <= kDoubleClickTime;
    key.mouse = again ? Key::kDoubleClick : Key::kClick;
    mLastClick = again ? std::nullopt : std::optional<std::chrono::steady_clock::time_point>(now);
    mLastClickLine = line;
    return key;
}

// The key of a code of curses, reading the rest of a character that takes several bytes.
Key Terminal::character(int code, bool alt) {
    if (code == KEY_RESIZE) {
        return Key{Key::kResized, {}};
    }
    if (code >= KEY_MIN) {
        Key key = namedKey(static_cast<wint_t>(code));
        key.press.alt = alt;
        return key;
    }
    if (code == 127) {
        // DEL, as Backspace sends it
        return Key{Key::kPress, KeyPress{KeyPress::kBackspace, false, 0, alt}};
    }
    char bytes[MB_LEN_MAX];
    std::size_t count = 0;
    for (;;) {
        bytes[count++] = static_cast<char>(code);
        std::mbstate_t state{};
        wchar_t decoded = 0;
        std::size_t length = std::mbrtowc(&decoded, bytes, count, &state);
        if (length != static_cast<std::size_t>(-1) && length != static_cast<std::size_t>(-2)) {
            return Key{Key::kPress, KeyPress{KeyPress::kCharacter, false, decoded, alt}};
        }
        if (length == static_cast<std::size_t>(-1) || count == sizeof bytes) {
            // No character: the bytes before this one are refused, and this one starts anew.
            beep();
            if (count == 1) {
                return Key{Key::kOther, {}};
            }
            mAhead = code;
            return Key{Key::kOther, {}};
        }
        code = nextCode(-1);
        if (code == ERR) {
            beep();
            return Key{errno == EINTR ? Key::kInterrupt : Key::kClosed, {}};
        }
        if (code >= KEY_MIN || code == 27) {
            beep();
            mAhead = code;
            return Key{Key::kOther, {}};
        }
    }
}

int Terminal::endingSignal() const {
    return mScreen != nullptr ? gEndingSignal : 0;
}

void Terminal::beep() {
    if (isInline()) {
        write("\a");  // curses would ring the unseen screen's bell
        return;
    }
    ::beep();
}

void Terminal::repaint() {
    if (mScreen != nullptr) {
        clearok(stdscr, TRUE);
    }
}

void Terminal::suspend() {
    if (mScreen == nullptr) {
        return;
    }
    endwin();
    if (isInline()) {
        eraseArea();
        giveModesBack();
    }
    reportMouse(false);
    // The stop is the default one, whoever handles the signal otherwise; a process in an
    // orphaned group, which the system will not stop, simply goes on.
    struct sigaction stop = {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction saved = {};
    sigaction(SIGTSTP, &stop, &saved);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigset_t blocked;
    sigprocmask(SIG_UNBLOCK, &tstp, &blocked);
    std::raise(SIGTSTP);
    sigprocmask(SIG_SETMASK, &blocked, nullptr);
    sigaction(SIGTSTP, &saved, nullptr);
    if (gEndingSignal != 0) {
        // Ended while stopped (the shell's kill sends the signal and a continue): the job
        // may be in the background now, where touching the terminal would stop it again,
        // and the terminal was given back before the stop.
        mGivenBack = true;
        return;
    }
    reset_prog_mode();
    if (isInline()) {
        // The modes as the shell left them, which the picker gives back when it closes.
        tcgetattr(fileno(mInput), &mModes);
        takeModes();
    }
    // The terminal may have changed its size while another job had it.
    followResize();
    reportMouse(true);
    clearok(stdscr, TRUE);
}

}  // namespace qam::picker
