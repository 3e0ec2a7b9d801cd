/*
 * Converts text between encodings with iconv in two steps, source to UTF-8 and UTF-8 to target.
 * One loop serves both steps: it turns whatever iconv refuses into "?" and clears a flag that the
 * caller passes in. The search for a character the target lacks runs the same loop on one
 * character at a time. Both descriptors are opened at construction and keep state between calls,
 * so conversion needs valid() to be true and one thread at a time.
 */
#include "textConverter.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>

namespace cadhost {
namespace {

// iconv_open reports failure with this value, not with null.
const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

// The number of bytes of the UTF-8 sequence that begins with the byte.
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

// Runs one iconv conversion over the whole text. At a sequence it cannot convert, it
// writes "?" and skips the sequence, whose length skipLength gives from its first byte.
std::string convertWith(iconv_t handle, const std::string& text,
                        std::size_t (*skipLength)(unsigned char), bool& exact) {
    std::string result;
    std::string input = text;  // iconv takes its input through a pointer to non-const
    char* in = input.data();
    std::size_t inLeft = input.size();
    char buffer[512];
    // The descriptor is reused, so shift state left by an earlier text must be cleared first.
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t done = iconv(handle, &in, &inLeft, &out, &outLeft);
        result.append(buffer, static_cast<std::size_t>(out - buffer));
        // E2BIG only means the buffer is full: in and inLeft have advanced, and the next round
        // goes on from there.
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            std::size_t skip = skipLength(static_cast<unsigned char>(*in));
            // Without the limit, a sequence cut short at the end would make the unsigned inLeft
            // wrap round.
            skip = skip < inLeft ? skip : inLeft;
            in += skip;
            inLeft -= skip;
            result += '?';
            exact = false;
        }
    }
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    // A stateful target may need closing bytes to return to its initial state.
    iconv(handle, nullptr, nullptr, &out, &outLeft);
    result.append(buffer, static_cast<std::size_t>(out - buffer));
    return result;
}

// For the source step: after a bad byte, reading resumes at the very next one.
std::size_t oneByte(unsigned char) {
    return 1;
}

}  // namespace

// iconv_open takes the target encoding first.
TextConverter::TextConverter(const std::string& from, const std::string& to)
    : mToUtf8(iconv_open("UTF-8", from.c_str())), mFromUtf8(iconv_open(to.c_str(), "UTF-8")) {}

TextConverter::~TextConverter() {
    if (mToUtf8 != kNoConversion) {
        iconv_close(mToUtf8);
    }
    if (mFromUtf8 != kNoConversion) {
        iconv_close(mFromUtf8);
    }
}

bool TextConverter::valid() const {
    return mToUtf8 != kNoConversion && mFromUtf8 != kNoConversion;
}

std::string TextConverter::convert(const std::string& text, bool* exact) {
    bool allConverted = true;
    std::string utf8 = convertWith(mToUtf8, text, oneByte, allConverted);
    std::string result = convertWith(mFromUtf8, utf8, utf8Length, allConverted);
    if (exact != nullptr) {
        *exact = allConverted;
    }
    return result;
}

std::string TextConverter::firstMissing(const std::string& text) {
    char name[32];
    bool exact = true;
    std::string utf8 = convertWith(mToUtf8, text, oneByte, exact);
    // The "?" put in for a bad byte would otherwise pass as a real character.
    if (!exact) {
        return "a byte that is no character of its encoding";
    }
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = utf8Length(static_cast<unsigned char>(utf8[at]));
        std::string character = utf8.substr(at, length);
        bool converted = true;
        convertWith(mFromUtf8, character, utf8Length, converted);
        if (!converted) {
            unsigned long code = static_cast<unsigned char>(character[0]);
            if (length > 1) {
                // Keeps the lead byte's payload bits. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) |
                // 0x29 is 0xE9, giving "U+00E9".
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

std::string codePageEncoding(int codePage) {
    return "CP" + std::to_string(codePage);
}

}  // namespace cadhost
