// Texts of the dialog: between the code page and the wide characters that Windows draws,
// and the font that draws them.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace qam::picker {

// The text of the code page in wide characters.
std::wstring toWide(const std::string& text, int codePage);
// The text in the code page; nothing when one of its characters has no form there.
std::optional<std::string> toCodePage(const std::wstring& text, int codePage);
std::wstring windowText(HWND window);
std::wstring wide(const std::string& ascii);

// Texts of a double-byte code page need a font with its characters, which the dialog's own
// font may lack (Wine's has no Hangul): at the dialog font's size, the first font family of
// the code page's character set that draws every character of the texts (a fallback font
// with no Latin letters would draw the LISP as boxes). Null when the dialog's font serves;
// the caller deletes the font it gets.
HFONT fontForTexts(HWND dialog, int codePage, const std::vector<std::wstring>& texts);

}  // namespace qam::picker
