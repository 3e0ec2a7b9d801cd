// The screen and keys of the terminal front end: a curses screen on the process's terminal,
// set up for reading single keys, and given back as it was found, so that a host reading
// its lines with Readline on the same terminal goes on as before.
#pragma once

#include <signal.h>

#include <cstddef>
#include <cstdio>
#include <string>

struct screen;  // curses' SCREEN

namespace sim::picker {

// A key as the picker tells keys apart: the terminal's named keys, or a character.
struct Key {
    enum Kind {
        kCharacter,
        kUp,
        kDown,
        kPageUp,
        kPageDown,
        kHome,
        kEnd,
        kBackspace,
        kEnter,
        kOther,      // a named key the picker has no use for
        kInterrupt,  // no key: a signal arrived while waiting
        kClosed,     // no key: the terminal is gone or gives no more input
    };
    Kind kind = kOther;
    wchar_t character = 0;  // for kCharacter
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
    static constexpr std::size_t kCount = 5;
    static const int kSignals[kCount];
    struct sigaction mSaved[kCount] = {};
};

// The curses screen of the picker on /dev/tty, so that standard input may be a pipe, or
// else on standard input and output when both are terminals. It is not open when there is
// no terminal or its type is unknown. While it is open, the curses drawing calls draw on it.
class Terminal {
  public:
    Terminal();
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool isOpen() const { return mScreen != nullptr; }

    // Waits for the next key.
    Key readKey();
    // Tells the user that a key was refused.
    void beep();

  private:
    LocaleScope mLocale;
    SignalScope mSignals;
    std::FILE* mTerminal = nullptr;
    ::screen* mScreen = nullptr;
};

}  // namespace sim::picker
