#include "fileNames.h"

#include <cctype>

#if !defined(_WIN32)
#include <langinfo.h>
#endif

namespace cadhost {

FileNames::FileNames(int codePage) {
    std::string host = codePageEncoding(codePage);
#if defined(_WIN32)
    std::string system = "UTF-8";
#else
    // The file system's names are in the locale's encoding; a locale of ASCII alone says
    // nothing of theirs, and the host's bytes are then taken as they are.
    std::string system = nl_langinfo(CODESET);
    if (system == "ANSI_X3.4-1968" || system == "ASCII") {
        system.clear();
    }
#endif
    // "UTF-8" and "utf8" name one encoding, which needs no conversion.
    auto folded = [](std::string name) {
        std::string kept;
        for (char c : name) {
            if (c != '-' && c != '_') {
                kept += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
        return kept;
    };
    if (system.empty() || folded(system) == folded(host)) {
        return;
    }
    mFromHost = std::make_unique<TextConverter>(host, system);
    mToHost = std::make_unique<TextConverter>(system, host);
    if (!mFromHost->valid() || !mToHost->valid()) {
        mFromHost.reset();
        mToHost.reset();
    }
}

FileNames::~FileNames() = default;

std::string FileNames::fromHost(const std::string& text) const {
    return mFromHost ? mFromHost->convert(text) : text;
}

bool FileNames::toHost(const std::string& name, std::string& text) const {
    bool exact = true;
    text = mToHost ? mToHost->convert(name, &exact) : name;
    return exact;
}

std::string FileNames::shown(const std::string& name) const {
    std::string text;
    toHost(name, text);
    return text;
}

std::string FileNames::firstMissing(const std::string& name) const {
    return mToHost ? mToHost->firstMissing(name) : std::string();
}

}  // namespace cadhost
