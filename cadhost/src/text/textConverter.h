// Conversion of texts between character encodings: through iconv on POSIX, through the
// Windows code pages (MultiByteToWideChar and WideCharToMultiByte) on Windows.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace cadhost {

// One step of a conversion, from one encoding to another, as the system converts.
class EncodingStep {
  public:
    // The step between two encodings by name; none when the system knows either not.
    static std::unique_ptr<EncodingStep> open(const std::string& from, const std::string& to);
    virtual ~EncodingStep() = default;
    // Converts the longest beginning of the bytes that it can, appends it to out and gives
    // how many bytes it took; fewer than size when the sequence there does not convert.
    virtual std::size_t convert(const char* bytes, std::size_t size, std::string& out) = 0;
};

// Converts texts from one character encoding to another, passing through UTF-8, so that a
// character the target cannot hold is replaced whole.
class TextConverter {
  public:
    // Prepares the conversion; valid() says whether the system knows both encodings.
    TextConverter(const std::string& from, const std::string& to);
    ~TextConverter();
    TextConverter(const TextConverter&) = delete;
    TextConverter& operator=(const TextConverter&) = delete;

    bool valid() const;
    // The text in the target encoding. A byte that is no character of the source, and a
    // character that the target has not, each become one "?", and *exact becomes false.
    std::string convert(const std::string& text, bool* exact = nullptr);
    // Names the first character of the text that the target has not, for a message:
    // "U+00E9"; empty when there is none.
    std::string firstMissing(const std::string& text);
    // Names the first byte of the text that is no character of the source, for a message:
    // "0xFF"; empty when there is none.
    std::string firstInvalidByte(const std::string& text);
    // The source's encoding, as it was named.
    const std::string& source() const { return mSource; }

  private:
    std::string mSource;
    std::unique_ptr<EncodingStep> mToUtf8;
    std::unique_ptr<EncodingStep> mFromUtf8;
};

// The number of bytes of the UTF-8 sequence that begins with the byte, as its lead byte says
// (1 for a byte that leads none).
std::size_t utf8Length(unsigned char lead);

// The name of a Windows code page, as iconv names it: "CP949" for 949, "UTF-8" for 65001,
// "ISO-8859-1" for 28591.
std::string codePageEncoding(int codePage);
// The Windows code page that an encoding's own name names, in any case: 65001 for "UTF-8",
// 932 for "SHIFT_JIS", 28591 for "LATIN1"; 0 for a name that is none of them ("CP949",
// "ISO-8859-2" name theirs by number).
int namedCodePage(const std::string& name);
// The Windows code page that an encoding's name gives by number, in any case: 949 for
// "CP949", "WINDOWS-949" or "949", 28592 for "ISO-8859-2", "ISO8859-2" or "ISO_8859-2"; 0
// for a name of no such form (a number of more than five digits, an ISO-8859 part past 16).
int numberedCodePage(const std::string& name);
// The part n of ISO-8859-n that the Windows code page is (28590 + n); 0 for any other.
int iso8859Part(int codePage);

}  // namespace cadhost
