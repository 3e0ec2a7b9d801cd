#include "fileNames.h"

namespace cadhost {

FileNames::FileNames(int codePage) {
#if defined(_WIN32)
    std::string host = codePageEncoding(codePage);
    mFromHost = std::make_unique<TextConverter>(host, "UTF-8");
    mToHost = std::make_unique<TextConverter>("UTF-8", host);
    if (!mFromHost->valid() || !mToHost->valid() || codePage == 65001) {
        mFromHost.reset();
        mToHost.reset();
    }
#else
    (void)codePage;
#endif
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
