// The screen and keys of the terminal front end: a curses screen on the process's terminal,
// set up for reading single keys, and given back as it was found, so that a host reading
// its lines with Readline on the same terminal goes on as before.
#pragma once

#include <signal.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "pickerKeys.h"
#include "qamPicker.h"

struct screen;  // curses' SCREEN

namespace qam::picker {

// What reading a key gave: a key, as the picker's table names keys (the terminal's
// Backspace, whether it sends DEL or Ctrl-H, is the Backspace key), or why there is none.
struct Key {
    enum Kind {
        kPress,
        kOther,      // a named key the picker has no use for
        kInterrupt,  // no key: a signal arrived while waiting
        kResized,    // no key: the terminal has a new size, which the screen now has too
        kClosed,     // no key: the terminal is gone or gives no more input
        kMouse,      // a button or the wheel of the mouse
    };
    enum Mouse { kClick, kDoubleClick, kWheelUp, kWheelDown };
    Kind kind = kOther;
    KeyPress press;        // for kPress
    Mouse mouse = kClick;  // for kMouse
    int line = 0;          // for kMouse: the screen's line
};

// Puts the environment's locale in force for character types while the picker runs, as
// curses needs it for wide characters, and the caller's locale back afterwards.
class LocaleScope {
  public:
    LocaleScope();
    ~LocaleScope();
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

  private:
    std::string mSaved;
};

// Keeps the handlers of the signals that curses takes over, and puts them back.
class SignalScope {
  public:
    SignalScope();
    ~SignalScope();
    SignalScope(const SignalScope&) = delete;
    SignalScope& operator=(const SignalScope&) = delete;

  private:
    static constexpr std::size_t kCount = 6;
    static const int kSignals[kCount];
    struct sigaction mSaved[kCount] = {};
};

// The curses screen of the picker on /dev/tty, so that standard input may be a pipe, or
// else on standard input and output when both are terminals. It is not open when there is
// no terminal, or when the terminal's type is unset, unknown or without cursor control;
// whyNot() then says which, and a terminal without a screen still gives its streams for a
// picker of plain lines. While the screen is open, the curses drawing calls draw on it, and
// present() shows what they drew.
//
// The screen is the whole terminal (its alternate screen, which the terminal gives back as
// it was), or, inline, rows below the line the cursor is on: the transcript above stays in
// view, and the rows are cleared when the picker closes, so nothing of it is left. Inline,
// curses writes to a pseudo-terminal of the rows' size that no one shows, so that it keeps
// its screen, its modes and its key reading as on a terminal of its own, and present()
// draws that screen's rows on the real terminal, moving the cursor only up and down from
// the rows' first line, which is where the cursor stays: a terminal keeps the cursor with
// its line when it is resized, so the rows are found again after a resize.
class Terminal {
  public:
    explicit Terminal(TerminalHeight height = TerminalHeight{});
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool isOpen() const { return mScreen != nullptr; }
    // Whether the screen is rows below the cursor's line rather than the whole terminal.
    bool isInline() const { return mArea > 0; }
    // Puts what curses drew on the terminal.
    void present();
    // Why the screen is not open, as a clause for the user: "TERM is not set".
    const std::string& whyNot() const { return mWhyNot; }
    // The terminal's streams when there is a terminal but no screen; null otherwise.
    std::FILE* lineInput() const { return mScreen == nullptr ? mInput : nullptr; }
    std::FILE* lineOutput() const { return mScreen == nullptr ? mOutput : nullptr; }

    // Waits for the next key. Bytes that make no character of the locale are refused with
    // the bell, and the key after them is read as itself; an Esc with a key right after it
    // is that key with Alt when the picker has an Alt key of it, else the Esc alone, and
    // the key is kept in typedAfterEscape(); and a sequence of the terminal that names no
    // key the picker knows is skipped whole.
    Key readKey();
    // The key that came right after the last Esc read alone, as the terminal sent it, which
    // the picker closing on that Esc leaves for the next reader of the terminal; empty when
    // none did (or it was another Esc).
    const std::string& typedAfterEscape() const { return mAfterEscape; }
    // Whether more input has come that readKey() would read at once, as in a paste.
    bool inputPending();
    // Tells the user that a key was refused.
    void beep();
    // Has the next refresh draw the whole screen anew, over whatever else wrote on it.
    void repaint();
    // Stops the process as the terminal's suspend key does at a shell's prompt, with the
    // terminal given back meanwhile; once continued, the screen is as it was before, at the
    // terminal's size then, and is drawn whole at the next refresh.
    void suspend();
    // A signal that would end the process (interrupt, quit, hang-up, termination) and came
    // while the screen was open, or 0. The picker then ends, and whoever shows it raises the
    // signal again once the terminal is given back.
    int endingSignal() const;

  private:
    LocaleScope mLocale;
    SignalScope mSignals;
    std::FILE* mTerminal = nullptr;
    std::FILE* mInput = nullptr;
    std::FILE* mOutput = nullptr;
    ::screen* mScreen = nullptr;
    std::string mWhyNot;
    // The screen was given back for a stop that an ending signal cut short: the terminal
    // belongs to another job now and is left alone.
    bool mGivenBack = false;
    int mAhead = -1;  // a code of curses read ahead, or -1
    // Inline: how many rows the screen has (0 when it is the whole terminal), the height
    // asked for, the cursor's row in them, the pseudo-terminal curses writes to, and the
    // terminal's modes before the picker set its own.
    int mArea = 0;
    TerminalHeight mHeight;
    int mCursorRow = 0;
    bool mRedraw = false;  // the last frame was not drawn, for a resize found at its start
    int mPseudo = -1;
    std::FILE* mPseudoScreen = nullptr;
    termios mModes{};
    std::string mAfterEscape;
    // While a key after an Esc is read: what the terminal sent for it.
    bool mRecording = false;
    std::string mRecorded;
    // The last press of the first button that was no double click, and on which line.
    std::optional<std::chrono::steady_clock::time_point> mLastClick;
    int mLastClickLine = -1;
    int nextCode(int wait);
    bool openInline(int rows, int columns);
    void followResize();
    void write(const std::string& bytes);
    void eraseArea();
    void takeModes();
    void giveModesBack();
    void setModes(const termios& modes);
    Key character(int code, bool alt);
    Key afterEscape();
    Key mouseReport(bool sgr);
    Key skipReport();
    Key mouseKey(int button, int line, bool pressed);
    void reportMouse(bool on);
};

}  // namespace qam::picker
