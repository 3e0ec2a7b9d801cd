// Fuzzes cadhost's conversion of texts between the host's code page and the terminal's
// UTF-8: a text that converts exactly converts back exactly, in both directions, to the
// same bytes where the code page gives each character one form (949, 1252), and else to
// bytes that show the same (932 and 936 have more than one form for some characters); the
// terminal always gets whole UTF-8, a character that cannot be converted becoming "?".
//
// Input: the first byte chooses the host's code page (949, 1252, 932 or 936), the rest is
// the text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "textConverter.h"

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "code page fuzzer: %s\n", what);
        std::abort();
    }
}

struct Conversions {
    bool oneFormEach = false;  // every character has one byte sequence in the code page
    std::unique_ptr<cadhost::TextConverter> toTerminal;
    std::unique_ptr<cadhost::TextConverter> fromTerminal;
    std::unique_ptr<cadhost::TextConverter> utf8Check;  // UTF-8 to UTF-8: a validity test
};

const int kCodePages[] = {949, 1252, 932, 936};

Conversions& conversionsFor(std::size_t index) {
    static Conversions all[4];
    Conversions& conversions = all[index];
    if (!conversions.toTerminal) {
        std::string host = cadhost::codePageEncoding(kCodePages[index]);
        conversions.oneFormEach = kCodePages[index] == 949 || kCodePages[index] == 1252;
        conversions.toTerminal = std::make_unique<cadhost::TextConverter>(host, "UTF-8");
        conversions.fromTerminal = std::make_unique<cadhost::TextConverter>("UTF-8", host);
        conversions.utf8Check = std::make_unique<cadhost::TextConverter>("UTF-8", "UTF-8");
        require(conversions.toTerminal->valid() && conversions.fromTerminal->valid() &&
                    conversions.utf8Check->valid(),
                "iconv knows the code page");
    }
    return conversions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    Conversions& conversions = conversionsFor(data[0] % 4);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    // Host text to the terminal and back.
    bool exact = false;
    std::string utf8 = conversions.toTerminal->convert(text, &exact);
    bool valid = false;
    require(conversions.utf8Check->convert(utf8, &valid) == utf8 && valid,
            "the terminal always gets whole UTF-8");
    if (exact) {
        bool back = false;
        std::string again = conversions.fromTerminal->convert(utf8, &back);
        require(back, "an exact conversion converts back exactly");
        if (conversions.oneFormEach) {
            require(again == text, "to the same bytes");
        } else {
            require(conversions.toTerminal->convert(again) == utf8, "to bytes that show the same");
        }
    }

    // Typed text to the host and back.
    std::string host = conversions.fromTerminal->convert(text, &exact);
    if (exact) {
        bool back = false;
        std::string again = conversions.toTerminal->convert(host, &back);
        require(back, "typed text that converts exactly converts back exactly");
        if (conversions.oneFormEach) {
            require(again == text, "as the same text");
        } else {
            require(conversions.fromTerminal->convert(again) == host,
                    "as a text of the same host bytes");
        }
    }
    return 0;
}
