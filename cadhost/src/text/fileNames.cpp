/*
 * Converts file names between the host's code page and the system's encoding through two
 * converters, one for each direction, which the constructor sets up. Either both exist or neither
 * does, and without them names pass through unchanged.
 */
#include "fileNames.h"

#include <cctype>

namespace cadhost {

FileNames::FileNames(int codePage, const std::string& system) {
    std::string host = codePageEncoding(codePage);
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
    // With only one direction working, a name converted one way could not be converted back, so
    // both are dropped.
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
    // Without a converter exact stays true, since the bytes are copied as they are.
    text = mToHost ? mToHost->convert(name, &exact) : name;
    return exact;
}

std::string FileNames::shown(const std::string& name) const {
    std::string text;
    // The result can be ignored, as text is filled in either way.
    toHost(name, text);
    return text;
}

std::string FileNames::firstMissing(const std::string& name) const {
    return mToHost ? mToHost->firstMissing(name) : std::string();
}

}  // namespace cadhost
