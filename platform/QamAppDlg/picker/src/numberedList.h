// The picker on a terminal that cannot place the cursor: the texts as a numbered list, and
// a line read in the terminal's own line editing.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "qamPicker.h"

namespace qam::picker {

// The list starts narrowed by `filter` (in the code page, as a host opens the picker on
// what its user typed). A number chooses that text, a text equal to one of the list chooses
// it, any other text narrows the list as the filter does, and an empty line (or the end of
// input) cancels. `why` says why the list is numbered: "the terminal type "dumb" has no
// cursor control".
Answer pickFromNumberedList(std::FILE* in, std::FILE* out, std::vector<std::string> texts,
                            const std::string& filter, const TerminalEncoding& encoding,
                            const std::string& why);

}  // namespace qam::picker
