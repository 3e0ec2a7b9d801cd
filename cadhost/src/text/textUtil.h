// Small text helpers of cadhost.
#pragma once

#include <asciicase.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace cadhost {

// Letter case is the platform's ASCII case, whatever the locale: cadhost compares and
// spells names as the host run time does, and never changes a byte of a code page 949 text.
using ascii::equal_ignoring_case;
using ascii::lower;
using ascii::upper;

// Whether the text begins with the prefix but for the case of ASCII letters.
inline bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           equal_ignoring_case(std::string_view(text).substr(0, prefix.size()), prefix);
}

// The characters that end a folder's name in a path: on Windows the backslash and a drive's
// colon too ("C:\\plans\\site.lsp", "C:site.lsp").
#if defined(_WIN32)
inline constexpr char kFolderSeparators[] = "/\\:";
#else
inline constexpr char kFolderSeparators[] = "/";
#endif

// Whether the path names a folder, rather than being a bare file name.
inline bool namesFolder(const std::string& path) {
    return path.find_first_of(kFolderSeparators) != std::string::npos;
}

// Whether the file name's last part has an extension: "a/b.lsp", not "a.d/b".
inline bool hasExtension(const std::string& name) {
    std::size_t slash = name.find_last_of(kFolderSeparators);
    std::size_t dot = name.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// The text without the blanks and tabs at either end.
inline std::string trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Splits a trimmed text at its first blank: the word before it, and the rest, trimmed.
inline std::string takeFirstWord(const std::string& text, std::string& rest) {
    std::size_t blank = text.find_first_of(" \t");
    rest = blank == std::string::npos ? std::string() : trimmed(text.substr(blank));
    return text.substr(0, blank);
}

}  // namespace cadhost
