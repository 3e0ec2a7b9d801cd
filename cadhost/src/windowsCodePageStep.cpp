// The conversion step on Windows: from one code page to another through UTF-16, with
// MultiByteToWideChar and WideCharToMultiByte. Encodings are named as iconv names them
// ("UTF-8", "CP949", "WINDOWS-1252", "ISO-8859-1", "SHIFT_JIS", ...), so that --code-page
// and --encoding mean the same on every system.
#include <windows.h>

#include <cctype>
#include <cstdlib>

#include "textConverter.h"
#include "windowsCodePage.h"

namespace cadhost {

unsigned windowsCodePageOf(const std::string& name) {
    std::string upper;
    for (char c : name) {
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    struct Named {
        const char* name;
        UINT codePage;
    };
    static const Named kNames[] = {
        {"UTF-8", CP_UTF8},
        {"UTF8", CP_UTF8},
        {"ASCII", 20127},
        {"US-ASCII", 20127},
        {"ANSI_X3.4-1968", 20127},
        {"SHIFT_JIS", 932},
        {"SJIS", 932},
        {"EUC-KR", 51949},
        {"UHC", 949},
        {"GBK", 936},
        {"BIG5", 950},
        {"KOI8-R", 20866},
        {"ISO-8859-1", 28591},
        {"LATIN1", 28591},
        {"EUC-JP", 20932},
    };
    for (const Named& named : kNames) {
        if (upper == named.name) {
            return named.codePage;
        }
    }
    std::string number;
    for (const char* prefix : {"CP", "WINDOWS-", "IBM", ""}) {
        std::string start = prefix;
        if (upper.compare(0, start.size(), start) == 0) {
            number = upper.substr(start.size());
            break;
        }
    }
    if (upper.compare(0, 9, "ISO-8859-") == 0) {
        number = std::to_string(28590 + std::atoi(upper.c_str() + 9));
    }
    if (number.empty() || number.size() > 5 ||
        number.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    UINT codePage = static_cast<UINT>(std::atoi(number.c_str()));
    return codePage != 0 && IsValidCodePage(codePage) ? codePage : 0;
}

namespace {

// The number of bytes of the character that begins at the byte, in the code page.
std::size_t characterLength(UINT codePage, const char* bytes, std::size_t size) {
    auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 1;
    if (codePage == CP_UTF8) {
        length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    } else if (IsDBCSLeadByteEx(codePage, lead)) {
        length = 2;
    }
    return length < size ? length : size;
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
        int wideLength = MultiByteToWideChar(mFrom, MB_ERR_INVALID_CHARS, bytes,
                                             static_cast<int>(size), nullptr, 0);
        if (wideLength <= 0) {
            return false;
        }
        std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
        MultiByteToWideChar(mFrom, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(size), wide.data(),
                            wideLength);
        // Without a default character Windows would put a look-alike in the place of a
        // character the code page has not ("e" for "é"); each such character must show.
        DWORD flags = mTo == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
        BOOL usedDefault = FALSE;
        BOOL* usedDefaultAt = mTo == CP_UTF8 ? nullptr : &usedDefault;
        int length = WideCharToMultiByte(mTo, flags, wide.data(), wideLength, nullptr, 0, nullptr,
                                         usedDefaultAt);
        if (length <= 0 || usedDefault) {
            return false;
        }
        std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(length));
        WideCharToMultiByte(mTo, flags, wide.data(), wideLength, &out[start], length, nullptr,
                            nullptr);
        return true;
    }

    UINT mFrom;
    UINT mTo;
};

}  // namespace

std::unique_ptr<EncodingStep> EncodingStep::open(const std::string& from, const std::string& to) {
    UINT fromCodePage = windowsCodePageOf(from);
    UINT toCodePage = windowsCodePageOf(to);
    if (fromCodePage == 0 || toCodePage == 0) {
        return nullptr;
    }
    return std::make_unique<CodePageStep>(fromCodePage, toCodePage);
}

}  // namespace cadhost
