#include "readlineSource.h"

#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

// Readline's header needs the standard I/O declarations ahead of it.
#include <readline/history.h>
#include <readline/readline.h>

#include "hostSystem.h"
#include "interruption.h"
#include "textUtil.h"

namespace cadhost {
namespace {

// A stop or an ending signal that came while a line was read, to be acted on once the
// terminal is back in the state it had before Readline prepared it.
volatile std::sig_atomic_t gPendingSignal = 0;

void onSignalWhileReading(int signal) {
    gPendingSignal = signal;
}

// Readline hears of a resize only while it works on a key, never in the wait for one.
volatile std::sig_atomic_t gResized = 0;

void onResize(int) {
    gResized = 1;
}

// The signals that read() takes over while Readline holds the terminal: each would stop or
// end the process with the terminal left raw and without echo.
constexpr int kReadSignals[] = {SIGTSTP, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t kReadSignalCount = sizeof kReadSignals / sizeof kReadSignals[0];

class ReadSignals {
  public:
    ReadSignals() {
        struct sigaction action = {};
        action.sa_handler = onSignalWhileReading;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no restart: the wait for input must end
        for (std::size_t i = 0; i < kReadSignalCount; ++i) {
            sigaction(kReadSignals[i], &action, &mSaved[i]);
        }
        action.sa_handler = onResize;
        sigaction(SIGWINCH, &action, &mSavedResize);
    }
    ~ReadSignals() { restore(); }
    ReadSignals(const ReadSignals&) = delete;
    ReadSignals& operator=(const ReadSignals&) = delete;

    void restore() {
        for (std::size_t i = 0; i < kReadSignalCount; ++i) {
            sigaction(kReadSignals[i], &mSaved[i], nullptr);
        }
        sigaction(SIGWINCH, &mSavedResize, nullptr);
    }

  private:
    struct sigaction mSaved[kReadSignalCount] = {};
    struct sigaction mSavedResize = {};
};

// Acts on a signal that came while Readline held the terminal: the terminal is given back
// first, then the signal takes its usual course. After a stop, Readline takes the terminal
// again and shows the prompt with the line as it was.
void deliverPendingSignal(ReadSignals& handlers) {
    int signal = gPendingSignal;
    gPendingSignal = 0;
    // The shell may have taken the terminal back already, since the stop reached the whole
    // job; giving the terminal its modes back must not stop cadhost before the stop does.
    sigset_t backgroundOutput;
    sigemptyset(&backgroundOutput);
    sigaddset(&backgroundOutput, SIGTTOU);
    sigset_t saved;
    sigprocmask(SIG_BLOCK, &backgroundOutput, &saved);
    rl_deprep_terminal();
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    if (signal == SIGTSTP) {
        std::signal(SIGTSTP, SIG_DFL);
        std::raise(SIGTSTP);
        // Here the process goes on after fg, or after an ending signal sent while it was
        // stopped and a SIGCONT (the shell's kill of a stopped job), which ends it here: in
        // the background, taking the terminal again would stop it once more.
        if (gPendingSignal != 0) {
            signal = gPendingSignal;
            gPendingSignal = 0;
            handlers.restore();
            std::signal(signal, SIG_DFL);
            std::raise(signal);
        }
        struct sigaction action = {};
        action.sa_handler = onSignalWhileReading;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTSTP, &action, nullptr);
        rl_prep_terminal(1);
        std::fputs("\n", rl_outstream);
        rl_forced_update_display();
        return;
    }
    std::fputs("\n", rl_outstream);
    std::fflush(rl_outstream);
    handlers.restore();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// A bracketed paste, as the terminal sends it: the text between these two marks, which
// Readline reads whole, inside its handling of one key.
constexpr char kPasteStart[] = "\033[200~";
constexpr char kPasteEnd[] = "\033[201~";
constexpr std::size_t kPasteMarkLength = sizeof kPasteStart - 1;
// A terminal sends a paste at once; one cut off in the middle never sends its end, and after
// this long without a byte the paste is taken as ended.
constexpr long kPastePauseSeconds = 3;

struct PasteState {
    bool inside = false;
    std::string recent;  // the last bytes read, for the marks
    std::string ending;  // the end that never came, given in its place, still to give
};
PasteState gPaste;

void notePasteMark(char byte) {
    gPaste.recent += byte;
    if (gPaste.recent.size() > kPasteMarkLength) {
        gPaste.recent.erase(0, gPaste.recent.size() - kPasteMarkLength);
    }
    if (gPaste.recent == (gPaste.inside ? kPasteEnd : kPasteStart)) {
        gPaste.inside = !gPaste.inside;
        gPaste.recent.clear();
    }
}

// Readline's reads of the terminal. Inside a paste a NUL byte is dropped, and the paste ends
// when no byte comes for a while, and at Ctrl-C or an ending signal, which are then acted
// on once Readline has taken the paste. Where Readline waits for a key within its handling of
// one (its question before a long list of completions), Ctrl-C and an ending signal give
// Ctrl-G, which ends the wait.
int readKey(FILE* stream) {
    if (!gPaste.ending.empty()) {
        char next = gPaste.ending.front();
        gPaste.ending.erase(0, 1);
        return static_cast<unsigned char>(next);
    }
    int descriptor = fileno(stream);
    for (;;) {
        fd_set input;
        FD_ZERO(&input);
        FD_SET(descriptor, &input);
        struct timeval pause = {kPastePauseSeconds, 0};
        int ready =
            select(descriptor + 1, &input, nullptr, nullptr, gPaste.inside ? &pause : nullptr);
        // Also when bytes are ready: the signal may have come before the wait.
        bool stop = interruptionRequested() || gPendingSignal != 0;
        if (gPaste.inside && (ready == 0 || stop)) {
            gPaste.inside = false;
            gPaste.ending = kPasteEnd + 1;
            return kPasteEnd[0];
        }
        if (stop) {
            return CTRL('G');
        }
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        unsigned char byte = 0;
        ssize_t got = ready < 0 ? -1 : ::read(descriptor, &byte, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // As Readline's own read: the end of the input, or an error (a terminal hung up),
        // which ends the line unaccepted.
        if (got == 0) {
            return EOF;
        }
        if (got < 0) {
            return READERR;
        }
        notePasteMark(static_cast<char>(byte));
        if (gPaste.inside && !PastedBlock::keeps(static_cast<char>(byte))) {
            continue;
        }
        return byte;
    }
}

// What the line handler hands back to read(), since readline's callbacks take no context.
struct PendingLine {
    bool done = false;
    bool ended = false;
    std::string text;
};
PendingLine gPending;

NameProvider gNames;
std::vector<std::string> gMatches;
LinePicker gLinePicker;

// Ctrl-R: the line as typed stays on the screen, what the picking shows follows it on lines
// of its own, and the prompt comes back after them with the text chosen, or with the line
// and its cursor as they were. The terminal is in the modes it has between two lines while
// the picker takes it.
int pickLine(int, int) {
    if (!gLinePicker) {
        rl_ding();
        return 0;
    }
    std::string typed(rl_line_buffer, static_cast<std::size_t>(rl_end));
    int point = rl_point;
    rl_point = rl_end;
    rl_redisplay();
    rl_crlf();
    std::fflush(rl_outstream);
    rl_deprep_terminal();
    std::optional<std::string> chosen = gLinePicker(typed);
    rl_prep_terminal(1);
    rl_reset_screen_size();
    if (chosen) {
        rl_replace_line(chosen->c_str(), 0);
        rl_point = rl_end;
    } else {
        rl_point = point;
    }
    rl_on_new_line();
    rl_redisplay();
    return 0;
}

void onLine(char* text) {
    gPending.done = true;
    if (text == nullptr) {
        gPending.ended = true;
    } else {
        gPending.text = text;
        std::free(text);
    }
    // The handler is removed here, so that readline does not show the prompt again before
    // the session has printed what the line gives.
    rl_callback_handler_remove();
}

char* nextMatch(const char*, int state) {
    static std::size_t next = 0;
    if (state == 0) {
        next = 0;
    }
    if (next >= gMatches.size()) {
        return nullptr;
    }
    return strdup(gMatches[next++].c_str());
}

// The names that complete the argument of the command that starts the line, which may hold
// blanks ("site plan"): each as the part of it from the word that Tab completes on. False
// when the line holds no blank after its first word, or that word's command takes no
// argument that Tab completes.
bool completeArgument(int start, int end) {
    std::string line(rl_line_buffer, static_cast<std::size_t>(end));
    std::size_t first = line.find_first_not_of(" \t");
    std::size_t blank = line.find_first_of(" \t", first);
    if (first == std::string::npos || blank == std::string::npos) {
        return false;
    }
    std::size_t name = line.find_first_not_of(" \t", blank);
    name = name == std::string::npos ? line.size() : name;
    if (static_cast<std::size_t>(start) < name) {
        return false;
    }
    std::optional<std::vector<std::string>> names =
        gNames(NameKind::kArgumentOf, line.substr(first, blank - first));
    if (!names) {
        return false;
    }
    std::string typed = line.substr(name);
    std::size_t before = static_cast<std::size_t>(start) - name;
    for (const std::string& argument : *names) {
        if (startsWithIgnoringCase(argument, typed)) {
            gMatches.push_back(argument.substr(before));
        }
    }
    // A name ends the line; Enter, not a blank, comes after it.
    rl_completion_append_character = '\0';
    return true;
}

char** complete(const char* text, int start, int end) {
    rl_attempted_completion_over = 1;  // no file names
    if (!gNames) {
        return nullptr;
    }
    gMatches.clear();
    if (start > 0 && completeArgument(start, end)) {
        return rl_completion_matches(text, nextMatch);
    }
    bool lisp = start > 0 && rl_line_buffer[start - 1] == '(';
    if (!lisp && start > 0) {
        return nullptr;
    }
    // Before a closing parenthesis already typed, a whole call completes without its own.
    bool closed = rl_line_buffer[rl_point] == ')';
    for (const std::string& name : gNames(lisp ? NameKind::kLispFunctions : NameKind::kCommands, {})
                                       .value_or(std::vector<std::string>())) {
        if (startsWithIgnoringCase(name, text)) {
            gMatches.push_back(closed && name.back() == ')' ? name.substr(0, name.size() - 1)
                                                            : name);
        }
    }
    // A whole call, which ends in its closing parenthesis, wants no space after it.
    rl_completion_append_character = gMatches.size() == 1 && gMatches[0].back() == ')' ? '\0' : ' ';
    return rl_completion_matches(text, nextMatch);
}

}  // namespace

ReadlineSource::ReadlineSource(NameProvider names, std::string historyFile, bool makeHistoryFolder)
    : TypedSource("terminal"),
      mHistory(std::move(historyFile), makeHistoryFolder, [](const std::string& message) {
          std::fprintf(stderr, "%s\n", message.c_str());
          std::fflush(stderr);
      }) {
    gNames = std::move(names);
    rl_readline_name = "cadhost";
    // The signals are cadhost's own while Readline works on a key too, so that one that comes
    // inside a paste ends it (readKey).
    rl_catch_signals = 0;
    rl_getc_function = readKey;
    // Readline would export LINES and COLUMNS, and curses trusts them over the terminal's
    // own size, so the picker would draw at the size the terminal had at start-up.
    rl_change_environment = 0;
    rl_attempted_completion_function = complete;
    rl_basic_word_break_characters = const_cast<char*>(" \t\n\"'();");
    // Ctrl-R is the picker's, as fzf's key binding makes it; Alt-R is Readline's own search.
    rl_bind_key(CTRL('R'), pickLine);
    rl_bind_keyseq("\\er", rl_reverse_search_history);
    using_history();
    stifle_history(static_cast<int>(kInputHistoryLines));
    for (const std::string& line : mHistory.lines()) {
        add_history(line.c_str());
    }
    // Ctrl-C ends the wait for a line, and cancels a LISP expression while it runs.
    catchInterruptions();
}

ReadlineSource::~ReadlineSource() {
    std::signal(SIGINT, SIG_DFL);
    clear_history();
    gNames = nullptr;
    gMatches.clear();
    gLinePicker = nullptr;
}

ReadlineSource::Typed ReadlineSource::readTyped(const std::string& prompt, std::string& text) {
    gPending = PendingLine{};
    gPaste = PasteState{};
    clearInterruption();
    gPendingSignal = 0;
    gResized = 0;
    bool cancelled = false;
    ReadSignals handlers;
    // The terminal may have been resized since the last line, while something else held it;
    // before the first line Readline has not set up and will read the size itself.
    if (rl_instream != nullptr) {
        rl_reset_screen_size();
    }
    rl_callback_handler_install(prompt.c_str(), onLine);
    while (!gPending.done) {
        if (!mKeysAhead.empty() && gPendingSignal == 0) {
            // Readline reads what is put back before the terminal, all of it at once.
            for (char key : mKeysAhead) {
                rl_stuff_char(static_cast<unsigned char>(key));
            }
            mKeysAhead.clear();
            rl_callback_read_char();
            continue;
        }
        int ready = -1;
        errno = EINTR;
        // A signal or a Ctrl-C that came while Readline worked on a key is acted on before
        // the wait.
        if (gPendingSignal == 0 && !interruptionRequested()) {
            fd_set input;
            FD_ZERO(&input);
            FD_SET(fileno(rl_instream), &input);
            ready = select(fileno(rl_instream) + 1, &input, nullptr, nullptr, nullptr);
        }
        if (ready < 0) {
            if (errno == EINTR && gPendingSignal != 0) {
                deliverPendingSignal(handlers);
            } else if (errno == EINTR && gResized) {
                gResized = 0;
                rl_resize_terminal();
            } else if (errno == EINTR && interruptionRequested()) {
                clearInterruption();
                rl_free_line_state();
                rl_callback_sigcleanup();
                rl_cleanup_after_signal();
                rl_callback_handler_remove();
                std::fputs("\n*Cancel*\n", rl_outstream);
                std::fflush(rl_outstream);
                gPending.done = true;
                cancelled = true;
            } else if (errno != EINTR) {
                gPending.done = gPending.ended = true;
            }
            continue;
        }
        rl_callback_read_char();
    }
    if (gPending.ended) {
        std::fputs("\n", rl_outstream);
        return Typed::kEnded;
    }
    if (cancelled) {
        return Typed::kCancelled;
    }
    text = gPending.text;
    return Typed::kLine;
}

void ReadlineSource::show(const std::string& text) {
    std::fputs(text.c_str(), rl_outstream);
    std::fflush(rl_outstream);
}

// Adds the line to the input history, and to Readline's when it is kept. An ending signal
// waits until the file is written, so that none leaves a temporary beside it.
void ReadlineSource::addToHistory(const std::string& line) {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : kReadSignals) {
        sigaddset(&ending, signal);
    }
    sigaddset(&ending, SIGINT);
    sigset_t saved;
    sigprocmask(SIG_BLOCK, &ending, &saved);
    bool kept = mHistory.add(line);
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    if (kept) {
        add_history(line.c_str());
    }
}

void ReadlineSource::pickLinesWith(LinePicker picker) {
    gLinePicker = std::move(picker);
}

std::unique_ptr<LineSource> terminalSource(NameProvider names, const std::string&,
                                           const std::string& historyFile) {
    bool makeFolder = !historyFile.empty() && historyFile == userHistoryFile();
    return std::make_unique<ReadlineSource>(std::move(names), historyFile, makeFolder);
}

}  // namespace cadhost
