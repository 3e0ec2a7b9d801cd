#include "lineSource.h"

namespace cadhost {

ScriptSource::ScriptSource(std::FILE* stream, std::string name)
    : mStream(stream), mName(std::move(name)) {}

ScriptSource::~ScriptSource() {
    if (mStream != stdin) {
        std::fclose(mStream);
    }
}

bool ScriptSource::read(const std::string&, std::string& line) {
    line.clear();
    // Byte by byte, so that a zero byte stays in the line as any other byte does.
    int c = std::getc(mStream);
    if (c == EOF) {
        return false;
    }
    while (c != EOF && c != '\n') {
        line += static_cast<char>(c);
        c = std::getc(mStream);
    }
    ++mLineNumber;
    while (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

std::string ScriptSource::position() const {
    return mName + ":" + std::to_string(mLineNumber);
}

}  // namespace cadhost
