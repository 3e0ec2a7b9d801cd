// Files that cadhost reads: scripts and LISP files.
#pragma once

#include <cstdio>
#include <string>

namespace cadhost {

// Opens the file to read; null with why ("cannot read PATH: REASON") when it cannot be
// opened or is a folder. A pipe or a device is read as it comes.
std::FILE* openInputFile(const std::string& path, std::string& why);

// The rest of the open file, from where it stands to its end, in text; false when a read
// fails, with errno saying why.
bool readToEnd(std::FILE* file, std::string& text);

// The whole text of the file; false with why when it cannot be opened or read, or is no
// regular file: a FIFO would block the read, and a device may never end.
bool readInputFile(const std::string& path, std::string& text, std::string& why);

}  // namespace cadhost
