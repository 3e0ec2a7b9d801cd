// The conversion step on Windows: from one code page to another through UTF-16, with
// MultiByteToWideChar and WideCharToMultiByte. Encodings are named as iconv names them
// ("UTF-8", "CP949", "WINDOWS-1252", "ISO-8859-1", "SHIFT_JIS", ...), so that --code-page
// and --encoding mean the same on every system.
#include <windows.h>

#include <cctype>

#include "textConverter.h"
#include "textUtil.h"
#include "windowsCodePage.h"

namespace cadhost {

namespace {

constexpr UINT kEucKr = 51949;
constexpr UINT kUhc = 949;
constexpr UINT kAscii = 20127;

// The code page that Windows converts with: EUC-KR's characters are those of 949 whose
// two bytes are both from 0xA1 up (949 adds the others), with the C1 controls as bytes
// 0x80 to 0x9F, and not every Windows converts 51949 itself.
UINT systemCodePage(UINT codePage) {
    return codePage == kEucKr ? kUhc : codePage;
}

bool isEucKrByte(unsigned char byte) {
    return byte >= 0xA1 && byte <= 0xFE;
}

// Whether the character, one UTF-16 unit, belongs to the code page as iconv has it too.
// Windows gives the unassigned bytes of its ANSI code pages C1 controls (0x80 of 949, 0x81
// of 1252) and the user-defined rows of 936 and 949 private-use characters; iconv has
// neither, and a text must convert alike on every system.
bool hasCharacter(UINT codePage, wchar_t unit) {
    if (codePage == CP_UTF8) {
        return true;
    }
    if (unit >= 0x80 && unit <= 0x9F) {
        return codePage == kEucKr || iso8859Part(static_cast<int>(codePage)) != 0;
    }
    if (unit >= 0xE000 && unit <= 0xF8FF) {
        return codePage != 936 && codePage != kUhc && codePage != kEucKr;
    }
    return true;
}

// The characters that iconv writes in code page 932 although Windows gives them no place
// there: the JIS forms of the characters that 932 has in Microsoft's.
struct Fallback {
    wchar_t unit;
    const char* bytes;
};
constexpr Fallback kShiftJisFallbacks[] = {
    {0x00A2, "\x81\x91"}, {0x00A3, "\x81\x92"}, {0x00A5, "\x5C"},
    {0x00AC, "\x81\xCA"}, {0x2014, "\x81\x5C"}, {0x2016, "\x81\x61"},
    {0x203E, "\x7E"},     {0x2212, "\x81\x7C"}, {0x301C, "\x81\x60"},
};

// The number of bytes of the character that begins at the byte, in the code page.
std::size_t characterLength(UINT codePage, const char* bytes, std::size_t size) {
    auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 1;
    if (codePage == CP_UTF8) {
        length = utf8Length(lead);
    } else if (codePage == kEucKr) {
        length = isEucKrByte(lead) ? 2 : 1;
    } else if (IsDBCSLeadByteEx(codePage, lead)) {
        length = 2;
    }
    return length < size ? length : size;
}

// The bytes in UTF-16 as the system converts them; false when any is no character.
bool systemDecode(UINT codePage, const char* bytes, std::size_t size, std::wstring& wide) {
    if (size == 0) {
        return true;
    }
    int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(size),
                                     nullptr, 0);
    if (length <= 0) {
        return false;
    }
    std::size_t start = wide.size();
    wide.resize(start + static_cast<std::size_t>(length));
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(size), &wide[start],
                        length);
    return true;
}

// The characters in the code page as the system converts them; false when any has no
// place there. Without a default character Windows would put a look-alike in the place of
// a character the code page has not ("e" for "é"); each such character must show.
bool systemEncode(UINT codePage, const wchar_t* wide, std::size_t size, std::string& out) {
    if (size == 0) {
        return true;
    }
    DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultAt = codePage == CP_UTF8 ? nullptr : &usedDefault;
    int length = WideCharToMultiByte(codePage, flags, wide, static_cast<int>(size), nullptr, 0,
                                     nullptr, usedDefaultAt);
    if (length <= 0 || usedDefault) {
        return false;
    }
    std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(length));
    WideCharToMultiByte(codePage, flags, wide, static_cast<int>(size), &out[start], length, nullptr,
                        nullptr);
    return true;
}

// The bytes of the code page in UTF-16; false when any is no character of it.
bool decode(UINT codePage, const char* bytes, std::size_t size, std::wstring& wide) {
    if (codePage == kEucKr) {
        // Runs of ASCII and of two-byte characters through 949; a C1 control is its byte.
        std::size_t run = 0;
        for (std::size_t at = 0; at <= size;) {
            unsigned char byte = at < size ? static_cast<unsigned char>(bytes[at]) : 0u;
            if (at < size && byte < 0x80) {
                ++at;
            } else if (at + 1 < size && isEucKrByte(byte) &&
                       isEucKrByte(static_cast<unsigned char>(bytes[at + 1]))) {
                at += 2;
            } else {
                if (!systemDecode(kUhc, bytes + run, at - run, wide)) {
                    return false;
                }
                if (at == size) {
                    break;
                }
                if (byte < 0x80 || byte > 0x9F) {
                    return false;
                }
                wide += static_cast<wchar_t>(byte);
                run = ++at;
            }
        }
    } else {
        // ASCII's bytes from 0x80 up are none, which Windows reads without their top bit.
        if (codePage == kAscii) {
            for (std::size_t at = 0; at < size; ++at) {
                if (static_cast<unsigned char>(bytes[at]) >= 0x80) {
                    return false;
                }
            }
        }
        if (!systemDecode(codePage, bytes, size, wide)) {
            return false;
        }
    }
    for (wchar_t unit : wide) {
        if (!hasCharacter(codePage, unit)) {
            return false;
        }
    }
    return true;
}

// The UTF-16 text in the code page; false when any character has no place there.
bool encode(UINT codePage, const std::wstring& wide, std::string& out) {
    for (wchar_t unit : wide) {
        if (!hasCharacter(codePage, unit)) {
            return false;
        }
    }
    std::size_t start = out.size();
    if (codePage == kEucKr) {
        std::size_t run = 0;
        for (std::size_t at = 0; at <= wide.size(); ++at) {
            if (at < wide.size() && (wide[at] < 0x80 || wide[at] > 0x9F)) {
                continue;
            }
            std::size_t written = out.size();
            if (!systemEncode(kUhc, wide.data() + run, at - run, out)) {
                return false;
            }
            // 949's own characters, past EUC-KR's, are none of it.
            for (std::size_t byte = written; byte < out.size(); ++byte) {
                if (static_cast<unsigned char>(out[byte]) >= 0x80 &&
                    (byte + 1 == out.size() ||
                     !isEucKrByte(static_cast<unsigned char>(out[byte])) ||
                     !isEucKrByte(static_cast<unsigned char>(out[byte + 1])))) {
                    out.resize(start);
                    return false;
                }
                byte += static_cast<unsigned char>(out[byte]) >= 0x80 ? 1 : 0;
            }
            if (at < wide.size()) {
                out += static_cast<char>(wide[at]);
            }
            run = at + 1;
        }
        return true;
    }
    if (systemEncode(codePage, wide.data(), wide.size(), out)) {
        // Written as the system would read it back, or not at all (0xFF of 949 for U+F8F7).
        std::wstring back;
        if (codePage == CP_UTF8 ||
            (systemDecode(codePage, out.data() + start, out.size() - start, back) &&
             back == wide)) {
            return true;
        }
        out.resize(start);
    }
    if (codePage == 932 && wide.size() == 1) {
        for (const Fallback& fallback : kShiftJisFallbacks) {
            if (fallback.unit == wide[0]) {
                out += fallback.bytes;
                return true;
            }
        }
    }
    return false;
}

class CodePageStep : public EncodingStep {
  public:
    CodePageStep(UINT from, UINT to) : mFrom(from), mTo(to) {}

    std::size_t convert(const char* bytes, std::size_t size, std::string& out) override {
        if (convertPiece(bytes, size, out)) {
            return size;
        }
        // Character by character up to the first that does not convert.
        std::size_t at = 0;
        while (at < size) {
            std::size_t length = characterLength(mFrom, bytes + at, size - at);
            if (!convertPiece(bytes + at, length, out)) {
                break;
            }
            at += length;
        }
        return at;
    }

  private:
    // Appends the whole piece converted; false, with out as it was, when any of it does not
    // convert exactly.
    bool convertPiece(const char* bytes, std::size_t size, std::string& out) const {
        std::wstring wide;
        std::size_t start = out.size();
        if (decode(mFrom, bytes, size, wide) && encode(mTo, wide, out)) {
            return true;
        }
        out.resize(start);
        return false;
    }

    UINT mFrom;
    UINT mTo;
};

}  // namespace

unsigned windowsCodePageOf(const std::string& name) {
    int codePage = namedCodePage(name);
    if (codePage == 0) {
        codePage = numberedCodePage(name);
    }
    // IBM's names by number ("IBM850"), which iconv knows by those names and not always as
    // "CPnnn" (IBM037 is CP037).
    std::string upper = cadhost::upper(name);
    bool ibmNumber = upper.size() > 3 && upper.compare(0, 3, "IBM") == 0 &&
                     std::isdigit(static_cast<unsigned char>(upper[3]));
    if (codePage == 0 && ibmNumber) {
        codePage = numberedCodePage(upper.substr(3));
    }
    return codePage > 0 && IsValidCodePage(systemCodePage(static_cast<UINT>(codePage)))
               ? static_cast<UINT>(codePage)
               : 0;
}

unsigned windowsSystemCodePageOf(const std::string& name) {
    return systemCodePage(windowsCodePageOf(name));
}

std::unique_ptr<EncodingStep> EncodingStep::open(const std::string& from, const std::string& to) {
    UINT fromCodePage = windowsCodePageOf(from);
    UINT toCodePage = windowsCodePageOf(to);
    if (fromCodePage == 0 || toCodePage == 0) {
        return nullptr;
    }
    return std::make_unique<CodePageStep>(fromCodePage, toCodePage);
}

std::wstring wideOf(unsigned codePage, const std::string& text) {
    int length =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) {
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            length);
    }
    return wide;
}

std::string bytesOf(unsigned codePage, const std::wstring& wide) {
    int length = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                     nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                            length, nullptr, nullptr);
    }
    return text;
}

}  // namespace cadhost
