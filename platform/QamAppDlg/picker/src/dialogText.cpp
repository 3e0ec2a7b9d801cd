/*
 * Converts strings between a code page and UTF-16 for the Windows calls, and picks a font able to
 * draw given texts. The font search collects face names through an enumeration callback, then
 * creates each face in turn and tests its glyphs on the dialog's device context until one has them
 * all.
 */
#include "dialogText.h"

#include <algorithm>

namespace qam::picker {
namespace {

// Notes a face that scales and draws upright (a vertical face starts with '@').
int CALLBACK noteFace(const LOGFONTW* found, const TEXTMETRICW*, DWORD type, LPARAM into) {
    if (found->lfFaceName[0] != L'@' && (type & TRUETYPE_FONTTYPE) != 0) {
        reinterpret_cast<std::vector<std::wstring>*>(into)->emplace_back(found->lfFaceName);
    }
    // A nonzero result keeps the enumeration going to the next font.
    return 1;
}

bool draws(HDC dc, HFONT font, const std::wstring& characters) {
    HGDIOBJ previous = SelectObject(dc, font);
    std::vector<WORD> glyphs(characters.size());
    DWORD done = GetGlyphIndicesW(dc, characters.c_str(), static_cast<int>(characters.size()),
                                  glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    // A font must not stay selected in the device context, because the caller deletes the ones it
    // rejects.
    SelectObject(dc, previous);
    return done == characters.size() &&
           std::find(glyphs.begin(), glyphs.end(), 0xFFFF) == glyphs.end();
}

}  // namespace

std::wstring toWide(const std::string& text, int codePage) {
    if (text.empty()) {
        return std::wstring();
    }
    int length = static_cast<int>(text.size());
    // The first call only measures. With an explicit length no terminator is counted, so one
    // double-byte character gives 1.
    int count = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(count, 0)), L'\0');
    if (count > 0) {
        MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), count);
    }
    return wide;
}

std::optional<std::string> toCodePage(const std::wstring& text, int codePage) {
    // A zero-length conversion returns 0, which the check below would take for failure.
    if (text.empty()) {
        return std::string();
    }
    int length = static_cast<int>(text.size());
    BOOL usedDefault = FALSE;
    // Without best-fit mapping, a character lacking an exact form sets usedDefault instead of
    // turning into a lookalike.
    int count = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0,
                                    nullptr, &usedDefault);
    if (count <= 0 || usedDefault) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), length, bytes.data(), count,
                        nullptr, nullptr);
    return bytes;
}

std::wstring windowText(HWND window) {
    // Room for the terminator, which the copied count leaves out: "abc" takes a buffer of 4 and is
    // cut back to 3.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

HFONT fontForTexts(HWND dialog, int codePage, const std::vector<std::wstring>& texts) {
    CHARSETINFO charset{};
    // With TCI_SRCCODEPAGE the pointer argument carries the code page number itself, not an
    // address.
    if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<UINT_PTR>(codePage)), &charset,
                              TCI_SRCCODEPAGE) ||
        charset.ciCharset == ANSI_CHARSET) {
        return nullptr;
    }
    auto dialogFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    LOGFONTW font{};
    if (dialogFont == nullptr || GetObjectW(dialogFont, sizeof font, &font) == 0 ||
        font.lfCharSet == charset.ciCharset) {
        return nullptr;
    }
    std::wstring sample = L"Aa0(\"";
    for (const std::wstring& text : texts) {
        for (wchar_t character : text) {
            // Each character is tested once: "(ab" adds only 'b' to the starting five.
            if (sample.size() < 256 && sample.find(character) == std::wstring::npos) {
                sample.push_back(character);
            }
        }
    }
    std::vector<std::wstring> faces;
    LOGFONTW wanted{};
    wanted.lfCharSet = static_cast<BYTE>(charset.ciCharset);
    HDC dc = GetDC(dialog);
    EnumFontFamiliesExW(dc, &wanted, &noteFace, reinterpret_cast<LPARAM>(&faces), 0);
    font.lfCharSet = wanted.lfCharSet;
    HFONT found = nullptr;
    for (const std::wstring& face : faces) {
        lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
        HFONT candidate = CreateFontIndirectW(&font);
        if (candidate != nullptr && draws(dc, candidate, sample)) {
            found = candidate;
            break;
        }
        // Reached only by rejected candidates; the break above keeps the chosen font alive for the
        // caller.
        DeleteObject(candidate);
    }
    ReleaseDC(dialog, dc);
    return found;
}

}  // namespace qam::picker
