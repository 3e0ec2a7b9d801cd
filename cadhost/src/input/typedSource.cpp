/*
 * Gives one line per call, taking those left of a pasted block before asking the terminal for
 * more.
 */
#include "typedSource.h"

namespace cadhost {

bool TypedSource::read(const std::string& prompt, std::string& line) {
    mCancelled = false;
    if (mPasted.next(line)) {
        show(prompt + line + "\n");
    } else {
        std::string text;
        switch (readTyped(prompt, text)) {
            case Typed::kEnded:
                return false;
            case Typed::kCancelled:
                mCancelled = true;
                // Returned as an empty line that is not counted; only cancelled() tells it from
                // Enter at an empty prompt.
                line.clear();
                return true;
            case Typed::kLine:
                line = mPasted.take(text);
                break;
        }
    }
    ++mLineNumber;
    return true;
}

std::string TypedSource::position() const {
    return mTerminal + " line " + std::to_string(mLineNumber);
}

}  // namespace cadhost
