// Conversion of texts between character encodings, through iconv.
#pragma once

#include <iconv.h>

#include <string>

namespace cadhost {

// Converts texts from one character encoding to another, passing through UTF-8, so that a
// character the target cannot hold is replaced whole.
class TextConverter {
  public:
    // Prepares the conversion; valid() says whether iconv knows both encodings.
    TextConverter(const std::string& from, const std::string& to);
    ~TextConverter();
    TextConverter(const TextConverter&) = delete;
    TextConverter& operator=(const TextConverter&) = delete;

    bool valid() const;
    // The text in the target encoding. A byte that is no character of the source, and a
    // character that the target has not, each become one "?", and *exact becomes false.
    std::string convert(const std::string& text, bool* exact = nullptr);
    // Names the first character of the text that the conversion loses, for a message:
    // "U+00E9" for a character the target has not; empty when the whole text converts.
    std::string firstMissing(const std::string& text);

  private:
    iconv_t mToUtf8;
    iconv_t mFromUtf8;
};

// The iconv name of a Windows code page: "CP949" for 949.
std::string codePageEncoding(int codePage);

}  // namespace cadhost
