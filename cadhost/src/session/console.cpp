#include "console.h"

#include <cerrno>

#include "hostSystem.h"

namespace cadhost {

Console::Console(std::FILE* out, std::unique_ptr<TextConverter> toTerminal)
    : mOut(out), mToTerminal(std::move(toTerminal)) {}

void Console::print(const std::string& text) {
    if (text.empty()) {
        return;
    }
    if (mPosition == Position::kLineEnded && text[0] == '\n') {
        mPosition = Position::kLineStart;
        write(text.substr(1));
        return;
    }
    write(text);
}

void Console::message(const std::string& text) {
    endLine();
    write(text + "\n");
    mPosition = Position::kLineEnded;
}

void Console::echo(const std::string& prompt, const std::string& line) {
    endLine();
    write(prompt + line + "\n");
    mPosition = Position::kLineEnded;
}

void Console::typed() {
    mPosition = Position::kLineEnded;
}

void Console::terminalShowed() {
    mPosition = Position::kMidLine;
}

void Console::endLine() {
    if (mPosition == Position::kMidLine) {
        write("\n");
    }
}

void Console::flush() {
    if (std::fflush(mOut) != 0 || std::ferror(mOut)) {
        noteWriteError();
    }
}

std::string Console::forTerminal(const std::string& text) const {
    return mToTerminal ? mToTerminal->convert(text) : text;
}

void Console::write(const std::string& text) {
    if (text.empty()) {
        return;
    }
    std::string shown = forTerminal(text);
    if (!writeToConsole(mOut, shown) &&
        std::fwrite(shown.data(), 1, shown.size(), mOut) != shown.size()) {
        noteWriteError();
    }
    mPosition = text.back() == '\n' ? Position::kLineStart : Position::kMidLine;
}

void Console::noteWriteError() {
    if (mWriteError == 0) {
        int error = failedWriteError(mOut);
        mWriteError = error != 0 ? error : EIO;
    }
}

}  // namespace cadhost
