// File names between the host's texts and the system. LISP and the modules see names in the
// host's code page; the system's names are UTF-8 on Windows, whose wide API then opens any
// file whatever the system's code page, and in the locale's encoding on POSIX (bytes as
// they are in a locale of ASCII alone, or where the locale's encoding is the code page).
#pragma once

#include <memory>
#include <string>

#include "textConverter.h"

namespace cadhost {

class FileNames {
  public:
    explicit FileNames(int codePage);
    ~FileNames();
    FileNames(const FileNames&) = delete;
    FileNames& operator=(const FileNames&) = delete;

    // A name in the host's code page, such as a LISP string, as the system's.
    std::string fromHost(const std::string& text) const;
    // A system's name, or a message that holds one, as the host's texts hold it; false when
    // the code page cannot hold it, each character it lacks then shown as "?".
    bool toHost(const std::string& name, std::string& text) const;
    std::string shown(const std::string& name) const;
    // Names the first character of the system's name that the code page has not, for a
    // message: "U+0E01".
    std::string firstMissing(const std::string& name) const;

  private:
    // None where the system's names are the host's bytes.
    std::unique_ptr<TextConverter> mFromHost;
    std::unique_ptr<TextConverter> mToHost;
};

}  // namespace cadhost
