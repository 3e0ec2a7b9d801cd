// File names between the host's texts and the system. LISP and the modules see names in the
// host's code page; the system's names are in the file system's encoding, which the system
// layer names (fileSystemEncoding), and are the host's bytes as they are where that is the
// code page's own.
#pragma once

#include <memory>
#include <string>

#include "textConverter.h"

namespace cadhost {

class FileNames {
  public:
    // system: the encoding of the system's names, for iconv ("UTF-8"); empty, or one that
    // cannot be converted to, takes the host's bytes as they are.
    FileNames(int codePage, const std::string& system);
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
