// The caller's choice buffer, which every front end fills the same way: how much of a text
// it takes, and what the picker says of a text that does not fit.
#pragma once

#include <cstddef>
#include <string>

namespace qam::picker {

// The most bytes of text that the choice buffer takes, before its terminating zero. A front
// end never chooses a longer text, since the caller would get only a piece of it.
inline constexpr std::size_t choice_capacity = 1023;

// Whether the text fits the caller's choice buffer, which a chosen text must.
inline bool choosable(const std::string& text) {
    return text.size() <= choice_capacity;
}

// What the picker says when the text asked for does not fit the choice buffer.
std::string tooLongToChoose(std::size_t bytes);

}  // namespace qam::picker
