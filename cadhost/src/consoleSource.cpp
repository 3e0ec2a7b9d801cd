#include "consoleSource.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

#include "hostSystem.h"
#include "interruption.h"

namespace cadhost {
namespace {

constexpr wchar_t kEndOfInput = 0x1A;  // Ctrl-Z

std::atomic<bool> gReading{false};

// Ctrl-C while a line is read: not every console ends the read at it (Wine's does not), so
// an Enter is put into the console's input to end it; the read then sees the interruption
// and drops the line.
void wakeReader() {
    if (gReading.load()) {
        INPUT_RECORD keys[2] = {};
        for (int i = 0; i < 2; ++i) {
            keys[i].EventType = KEY_EVENT;
            KEY_EVENT_RECORD& key = keys[i].Event.KeyEvent;
            key.bKeyDown = i == 0;
            key.wRepeatCount = 1;
            key.wVirtualKeyCode = VK_RETURN;
            key.uChar.UnicodeChar = L'\r';
        }
        DWORD written = 0;
        WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), keys, 2, &written);
    }
}

// The console's line, without its line end, in the code page.
std::string narrowed(const std::wstring& wide, unsigned codePage) {
    if (wide.empty()) {
        return {};
    }
    int length = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                     nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                            length, nullptr, nullptr);
    }
    return text;
}

// Shows a text of the console's code page, the prompt among them.
void show(const std::string& text) {
    if (!writeToConsole(stdout, text)) {
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
    }
}

}  // namespace

ConsoleSource::ConsoleSource(unsigned codePage) : mCodePage(codePage) {
    catchInterruptions();
    setInterruptionWaker(wakeReader);
}

ConsoleSource::~ConsoleSource() {
    setInterruptionWaker(nullptr);
}

bool ConsoleSource::read(const std::string& prompt, std::string& line) {
    mCancelled = false;
    show(prompt);
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // The console edits the line itself (arrows, Home, End, Esc) and keeps the input
    // history (Up, Down, F7) as long as the line input and echo modes are on.
    DWORD mode = 0;
    GetConsoleMode(input, &mode);
    SetConsoleMode(input, mode | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
    clearInterruption();
    std::wstring typed;
    bool lineEnded = false;
    while (!lineEnded) {
        wchar_t buffer[256];
        DWORD got = 0;
        gReading.store(true);
        BOOL read = ReadConsoleW(input, buffer, sizeof buffer / sizeof buffer[0], &got, nullptr);
        gReading.store(false);
        if (interruptionRequested()) {
            // Ctrl-C: the read ended with what was typed so far, or with nothing; the Enter
            // put in to end it goes too, where the console had ended it by itself.
            FlushConsoleInputBuffer(input);
            clearInterruption();
            show("\n*Cancel*\n");
            mCancelled = true;
            line.clear();
            return true;
        }
        if (!read) {
            return false;
        }
        if (got == 0) {
            return false;
        }
        typed.append(buffer, got);
        lineEnded = typed.back() == L'\n';
    }
    while (!typed.empty() && (typed.back() == L'\n' || typed.back() == L'\r')) {
        typed.pop_back();
    }
    if (!typed.empty() && typed[0] == kEndOfInput) {
        show("\n");
        return false;
    }
    ++mLineNumber;
    line = narrowed(typed, mCodePage);
    return true;
}

std::string ConsoleSource::position() const {
    return "console line " + std::to_string(mLineNumber);
}

}  // namespace cadhost
