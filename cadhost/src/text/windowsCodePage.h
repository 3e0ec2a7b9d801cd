// The Windows code pages under the names that iconv gives encodings.
#pragma once

#include <string>

namespace cadhost {

// The code page of an encoding's name ("UTF-8", "CP949", "WINDOWS-1252", "ISO-8859-1",
// "SHIFT_JIS", ...); 0 when Windows has none of that name.
unsigned windowsCodePageOf(const std::string& encoding);
// The code page that Windows itself converts the encoding with, a console's among them:
// 949 for EUC-KR, whose characters are 949's, since not every Windows has 51949; the
// encoding's own otherwise. 0 when Windows has none of that name.
unsigned windowsSystemCodePageOf(const std::string& encoding);

// A text of the code page in UTF-16, as Windows' wide API takes it, and back; what does not
// convert is replaced as Windows replaces it.
std::wstring wideOf(unsigned codePage, const std::string& text);
std::string bytesOf(unsigned codePage, const std::wstring& wide);

}  // namespace cadhost
