#include "consoleSource.h"

#include <windows.h>

#include <cstdio>

#include "interruption.h"

namespace cadhost {
namespace {

constexpr wchar_t kEndOfInput = 0x1A;  // Ctrl-Z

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

}  // namespace

ConsoleSource::ConsoleSource(unsigned codePage) : mCodePage(codePage) {}

ConsoleSource::~ConsoleSource() = default;

bool ConsoleSource::read(const std::string& prompt, std::string& line) {
    mCancelled = false;
    std::fputs(prompt.c_str(), stdout);
    std::fflush(stdout);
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
        BOOL read = ReadConsoleW(input, buffer, sizeof buffer / sizeof buffer[0], &got, nullptr);
        if (interruptionRequested()) {
            // Ctrl-C: the console ends the read with what was typed so far, or with nothing.
            clearInterruption();
            std::fputs("\n*Cancel*\n", stdout);
            std::fflush(stdout);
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
        std::fputs("\n", stdout);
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
