/*
 * Splits a paste into its first line, returned at once, and a queue that next() empties in order.
 */
#include "pastedBlock.h"

#include <vector>

#include "inputHistory.h"
#include "interruption.h"

namespace cadhost {

std::string PastedBlock::take(const std::string& typed) {
    std::vector<std::string> lines = splitLines(typed);
    // Replaces whatever an earlier block left; begin() + 1 would pass the end of an empty list.
    mLines.assign(lines.begin() + (lines.empty() ? 0 : 1), lines.end());
    mInterruptions = interruptionCount();
    return lines.empty() ? std::string() : lines.front();
}

bool PastedBlock::next(std::string& line) {
    if (!mLines.empty() && interruptionCount() != mInterruptions) {
        mLines.clear();
    }
    // Also catches the block just dropped; line stays untouched on false.
    if (mLines.empty()) {
        return false;
    }
    line = mLines.front();
    mLines.pop_front();
    return true;
}

}  // namespace cadhost
