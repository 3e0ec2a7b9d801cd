// The texts the benchmarks record: the same for every design measured, generated from a
// fixed seed so that every run records the same bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

enum class TextSet {
    // Command names and first lines of LISP expressions as users type them, 3 to 71 bytes.
    kRealistic,
    // Short texts all of one length (6 bytes), so that no length tells two apart.
    kShort,
    // Long texts: LISP lines of the realistic set joined, as a program pasted as one line
    // is, each cut to 1000 to 1023 bytes (1000 and the text's number modulo 24), none of
    // them a NUL byte.
    kLong,
};

const char* textSetName(TextSet set);

// count distinct texts of the set, none of them one that the history never records. Ends
// the program, saying why, if a text made is not as long as a C string as it should be.
std::vector<std::string> makeTexts(TextSet set, std::size_t count);

}  // namespace bench
