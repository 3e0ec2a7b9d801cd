// Small text helpers shared by the session and the picker answers.
#pragma once

#include <string>

namespace cadhost {

// The text without the blanks and tabs at either end.
inline std::string trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace cadhost
