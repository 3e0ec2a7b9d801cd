/*
 * Reads a script line by line from a stream it owns, reusing one buffer that getline grows as
 * needed.
 */
#include "lineSource.h"

#include <sys/types.h>

#include <cstdlib>

namespace cadhost {

ScriptSource::ScriptSource(std::FILE* stream, std::string name)
    : mStream(stream), mName(std::move(name)) {}

ScriptSource::~ScriptSource() {
    // getline allocates with malloc, so the buffer goes back through free.
    std::free(mBuffer);
    if (mStream != stdin) {
        std::fclose(mStream);
    }
}

bool ScriptSource::read(const std::string&, std::string& line) {
    ssize_t length = getline(&mBuffer, &mCapacity, mStream);
    if (length < 0) {
        return false;
    }
    ++mLineNumber;
    line.assign(mBuffer, static_cast<std::size_t>(length));
    // Strips LF and CR LF alike; a last line without an end stays whole.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return true;
}

std::string ScriptSource::position() const {
    return mName + ":" + std::to_string(mLineNumber);
}

}  // namespace cadhost
