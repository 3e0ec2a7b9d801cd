#include "terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>

// Last, because curses defines names of its own; the wide API shows Korean texts.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace qam::picker {
namespace {

// Milliseconds that a lone Esc waits for the rest of a key sequence before it cancels.
constexpr int kEscapeDelay = 25;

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

// Curses catches resizes with a handler that it installs only on the first screen of the
// process, while the signal has its default handling. The picker puts the caller's handlers
// back after each screen, so it keeps that handler and gives it to each later screen.
struct sigaction gCursesResize = {};
bool gCursesResizeKnown = false;

void keepCursesResizeHandler() {
    struct sigaction current = {};
    sigaction(SIGWINCH, nullptr, &current);
    if (!gCursesResizeKnown) {
        if (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN) {
            gCursesResize = current;
            gCursesResizeKnown = true;
        }
        return;
    }
    if (current.sa_handler != gCursesResize.sa_handler) {
        sigaction(SIGWINCH, &gCursesResize, nullptr);
    }
}

void onEndingSignal(int signal) {
    gEndingSignal = signal;
}

// The signals that end the picker while its screen is open, instead of the process with
// the terminal left raw.
constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM};

void catchEndingSignals() {
    gEndingSignal = 0;
    struct sigaction action = {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: the wait for a key must end
    for (int signal : kEndingSignals) {
        sigaction(signal, &action, nullptr);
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

void setUpInput() {
    raw();
    // Enter then reads as a carriage return, apart from Ctrl-J's line feed.
    nonl();
    noecho();
    meta(stdscr, TRUE);
    keypad(stdscr, TRUE);
    set_escdelay(kEscapeDelay);
    bindCommonKeySequences();
    curs_set(1);
}

// What a named key of curses is to the picker; some keypads send Find and Select, or
// the corners of the keypad, for Home and End.
Key namedKey(wint_t code) {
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

Terminal::Terminal() {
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
    mScreen = newterm(nullptr, output, input);
    if (mScreen == nullptr) {
        mWhyNot = "the terminal could not be set up";
        return;
    }
    setUpInput();
    keepCursesResizeHandler();
}

Terminal::~Terminal() {
    if (mScreen != nullptr) {
        keypad(stdscr, FALSE);
        endwin();
        delscreen(mScreen);
    }
    if (mTerminal != nullptr) {
        std::fclose(mTerminal);
    }
}

Key Terminal::readKey() {
    wint_t code = 0;
    errno = 0;
    int kind = wget_wch(stdscr, &code);
    if (kind == ERR) {
        return Key{errno == EINTR ? Key::kInterrupt : Key::kClosed, {}};
    }
    if (kind == KEY_CODE_YES && code == KEY_RESIZE) {
        return Key{Key::kResized, {}};
    }
    if (kind == KEY_CODE_YES) {
        return namedKey(code);
    }
    if (code == 127) {
        return Key{Key::kPress, KeyPress{KeyPress::kBackspace}};  // DEL, as Backspace sends it
    }
    return Key{Key::kPress, KeyPress{KeyPress::kCharacter, false, static_cast<wchar_t>(code)}};
}

int Terminal::endingSignal() const {
    return mScreen != nullptr ? gEndingSignal : 0;
}

void Terminal::beep() {
    ::beep();
}

void Terminal::suspend() {
    if (mScreen == nullptr) {
        return;
    }
    endwin();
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
    // The terminal may have changed its size while another job had it.
    winsize size{};
    if (ioctl(fileno(mOutput), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resize_term(size.ws_row, size.ws_col);
    }
    reset_prog_mode();
    clearok(stdscr, TRUE);
}

}  // namespace qam::picker
