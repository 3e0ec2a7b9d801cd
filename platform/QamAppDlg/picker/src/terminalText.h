// Texts between the host's code page and the terminal: the locale's multibyte encoding read
// as wide characters and written back, a typed character in the code page, and a text cut
// to a number of terminal columns.
#pragma once

#include <optional>
#include <string>

#include "qamPicker.h"

namespace qam::picker {

// The text in the locale's multibyte encoding as wide characters; each byte that does not
// begin a valid character becomes '?'.
std::wstring decode(const std::string& bytes);

// The wide characters in the locale's multibyte encoding; '?' for one it cannot write.
std::string encode(const std::wstring& text);

// A host text as the terminal shows it.
std::wstring shownOnTerminal(const std::string& text, const TerminalEncoding& encoding);

// The code page bytes of a typed character; nothing when the code page has no such
// character, so that it could match no text.
std::optional<std::string> codePageBytes(wchar_t typed, const TerminalEncoding& encoding);

// The text as it fits in `width` terminal columns: whole when it fits, otherwise cut where
// the marker still fits after it. Characters the terminal cannot show become '?'.
std::wstring fitToWidth(const std::wstring& text, int width, wchar_t marker);

}  // namespace qam::picker
