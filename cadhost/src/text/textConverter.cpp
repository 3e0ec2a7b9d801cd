#include "textConverter.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "textUtil.h"

namespace cadhost {

std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

namespace {

// Runs one step over the whole text. At a sequence it cannot convert, it writes "?" and
// skips the sequence, whose length skipLength gives from its first byte.
std::string convertWith(EncodingStep& step, const std::string& text,
                        std::size_t (*skipLength)(unsigned char), bool& exact) {
    std::string result;
    std::size_t at = 0;
    while (at < text.size()) {
        at += step.convert(text.data() + at, text.size() - at, result);
        if (at < text.size()) {
            std::size_t skip = skipLength(static_cast<unsigned char>(text[at]));
            at += skip < text.size() - at ? skip : text.size() - at;
            result += '?';
            exact = false;
        }
    }
    return result;
}

std::size_t oneByte(unsigned char) {
    return 1;
}

// The length of the UTF-8 character at the start of the bytes; 0 when they begin with none
// (an overlong form, a surrogate, a code past U+10FFFF or a sequence cut short).
std::size_t utf8CharacterLength(const unsigned char* bytes, std::size_t size) {
    unsigned char lead = bytes[0];
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || length > size) {
        return 0;
    }
    // The second byte's range depends on the lead: it rules out the overlong forms, the
    // surrogates and what lies past U+10FFFF.
    unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (bytes[1] < low || bytes[1] > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (bytes[i] < 0x80 || bytes[i] > 0xBF) {
            return 0;
        }
    }
    return length;
}

// Reading UTF-8 is checking it, the same on every system: some converters take codes past
// U+10FFFF (glibc's iconv takes F4 90 80 80), others do not.
class Utf8Check : public EncodingStep {
  public:
    std::size_t convert(const char* bytes, std::size_t size, std::string& out) override {
        const auto* text = reinterpret_cast<const unsigned char*>(bytes);
        std::size_t at = 0;
        while (at < size) {
            std::size_t length = utf8CharacterLength(text + at, size - at);
            if (length == 0) {
                break;
            }
            at += length;
        }
        out.append(bytes, at);
        return at;
    }
};

bool isUtf8(const std::string& name) {
    return namedCodePage(name) == 65001;
}

// An encoding by the name that every system's converter knows: a Windows code page by its
// number, which iconv may call otherwise ("CP65001" is "UTF-8"), any other as it is.
std::string commonName(const std::string& name) {
    int codePage = numberedCodePage(name);
    return codePage == 0 ? name : codePageEncoding(codePage);
}

}  // namespace

TextConverter::TextConverter(const std::string& from, const std::string& to)
    : mSource(from),
      mToUtf8(isUtf8(commonName(from)) ? std::make_unique<Utf8Check>()
                                       : EncodingStep::open(commonName(from), "UTF-8")),
      mFromUtf8(EncodingStep::open("UTF-8", commonName(to))) {}

TextConverter::~TextConverter() = default;

bool TextConverter::valid() const {
    return mToUtf8 && mFromUtf8;
}

std::string TextConverter::convert(const std::string& text, bool* exact) {
    bool allConverted = true;
    std::string utf8 = convertWith(*mToUtf8, text, oneByte, allConverted);
    std::string result = convertWith(*mFromUtf8, utf8, utf8Length, allConverted);
    if (exact != nullptr) {
        *exact = allConverted;
    }
    return result;
}

std::string TextConverter::firstMissing(const std::string& text) {
    char name[32];
    bool exact = true;
    std::string utf8 = convertWith(*mToUtf8, text, oneByte, exact);
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = utf8Length(static_cast<unsigned char>(utf8[at]));
        std::string character = utf8.substr(at, length);
        bool converted = true;
        convertWith(*mFromUtf8, character, utf8Length, converted);
        if (!converted) {
            unsigned long code = static_cast<unsigned char>(character[0]);
            if (length > 1) {
                code &= 0x7Fu >> length;
                for (std::size_t i = 1; i < character.size(); ++i) {
                    code = (code << 6) | (static_cast<unsigned char>(character[i]) & 0x3Fu);
                }
            }
            std::snprintf(name, sizeof name, "U+%04lX", code);
            return name;
        }
        at += length;
    }
    return std::string();
}

std::string TextConverter::firstInvalidByte(const std::string& text) {
    std::string ignored;
    std::size_t valid = mToUtf8->convert(text.data(), text.size(), ignored);
    if (valid >= text.size()) {
        return std::string();
    }
    char name[8];
    std::snprintf(name, sizeof name, "0x%02X", static_cast<unsigned char>(text[valid]));
    return name;
}

namespace {

// The Windows code pages that have names of their own beside "CPnnn", by those names (in
// capitals): each names its code page when it names an encoding (namedCodePage), and the
// one marked iconv's is what codePageEncoding gives the code page. A code page with none
// marked is "CPnnn" to iconv (932: iconv's SHIFT_JIS is not 932), or "ISO-8859-n".
struct CodePageName {
    int codePage;
    const char* name;
    bool iconvName;  // the name iconv knows the code page by
};
constexpr CodePageName kCodePageNames[] = {
    {65001, "UTF-8", true},
    {65001, "UTF8", false},
    {20127, "ASCII", true},
    {20127, "US-ASCII", false},
    {20127, "ANSI_X3.4-1968", false},
    {932, "SHIFT_JIS", false},
    {932, "SJIS", false},
    {932, "CSSHIFTJIS", false},
    {932, "MS932", false},
    {932, "WINDOWS-31J", false},
    {51949, "EUC-KR", true},
    {949, "UHC", false},
    {936, "GBK", false},
    {950, "BIG5", false},
    {20866, "KOI8-R", true},
    {21866, "KOI8-U", true},
    {54936, "GB18030", true},
    {1361, "JOHAB", true},
    {10000, "MAC", true},
    {28591, "ISO-8859-1", false},
    {28591, "LATIN1", false},
    {28591, "L1", false},
    {20932, "EUC-JP", true},
};

// ISO-8859's sixteen parts are Windows' code pages 28591 (ISO-8859-1) to 28606.
constexpr int kIso8859Base = 28590;
constexpr int kIso8859Parts = 16;

// The number that the digits give, five at the most as a code page's; 0 when there are none,
// more, or another character among them.
int numberOf(const std::string& digits) {
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    return std::atoi(digits.c_str());
}

// The rest of the name after the prefix, when the name (in capitals) begins with it.
bool startsWith(const std::string& name, const char* prefix, std::string& rest) {
    std::size_t length = std::char_traits<char>::length(prefix);
    if (name.compare(0, length, prefix) != 0) {
        return false;
    }
    rest = name.substr(length);
    return true;
}

}  // namespace

int iso8859Part(int codePage) {
    int part = codePage - kIso8859Base;
    return part >= 1 && part <= kIso8859Parts ? part : 0;
}

int numberedCodePage(const std::string& name) {
    std::string upper = cadhost::upper(name);
    std::string rest;
    for (const char* prefix : {"ISO-8859-", "ISO8859-", "ISO_8859-"}) {
        if (startsWith(upper, prefix, rest)) {
            int codePage = kIso8859Base + numberOf(rest);
            return iso8859Part(codePage) != 0 ? codePage : 0;
        }
    }
    for (const char* prefix : {"CP", "WINDOWS-", ""}) {
        if (startsWith(upper, prefix, rest)) {
            return numberOf(rest);
        }
    }
    return 0;
}

int namedCodePage(const std::string& name) {
    std::string upper = cadhost::upper(name);
    for (const CodePageName& named : kCodePageNames) {
        if (upper == named.name) {
            return named.codePage;
        }
    }
    return 0;
}

std::string codePageEncoding(int codePage) {
    for (const CodePageName& named : kCodePageNames) {
        if (named.codePage == codePage && named.iconvName) {
            return named.name;
        }
    }
    if (int part = iso8859Part(codePage); part != 0) {
        return "ISO-8859-" + std::to_string(part);
    }
    return "CP" + std::to_string(codePage);
}

}  // namespace cadhost
