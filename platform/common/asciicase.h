// Letter case of ASCII texts, the way the host compares names of applications, functions
// and commands: only A to Z and a to z have a case, whatever the locale says, so that a
// byte of a code page 949 text is never changed.
#pragma once

#include <string>
#include <string_view>

namespace ascii {

constexpr char to_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char to_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = to_upper(c);
    }
    return result;
}

inline std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = to_lower(c);
    }
    return result;
}

constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (to_upper(a[i]) != to_upper(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace ascii
