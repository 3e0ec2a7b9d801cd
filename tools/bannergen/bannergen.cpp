// torvel_bannergen: turns the substitution table and the plain wording of the banner texts
// into the C++ initialisers that the module compiles, so that the module itself holds only
// the stored forms.
//
//   torvel_bannergen INPUT                 prints the initialisers
//   torvel_bannergen INPUT --output FILE   writes them to FILE
//   torvel_bannergen INPUT --check FILE    fails unless FILE holds exactly what it would write
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The longest plain text that every printing operation can take: its 256-byte line buffer
// also holds the line break in front and the terminating zero.
constexpr std::size_t kLongestText = 254;

struct StoredText {
    std::string name;
    std::string plain;
};

struct Input {
    std::array<unsigned char, 256> table{};
    std::vector<StoredText> texts;
};

class InputError {
  public:
    InputError(int line, std::string message) : mLine(line), mMessage(std::move(message)) {}
    int line() const { return mLine; }
    const std::string& message() const { return mMessage; }

  private:
    int mLine;
    std::string mMessage;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Reads a double-quoted wording with \" \\ and \xNN escapes; rest is what follows the
// opening quote.
std::string parseWording(const std::string& rest, int line) {
    std::string plain;
    std::size_t i = 0;
    for (;;) {
        if (i >= rest.size()) {
            throw InputError(line, "the wording has no closing quote");
        }
        char c = rest[i++];
        if (c == '"') {
            break;
        }
        if (c != '\\') {
            plain += c;
            continue;
        }
        if (i >= rest.size()) {
            throw InputError(line, "the wording ends inside an escape");
        }
        char escape = rest[i++];
        if (escape == '"' || escape == '\\') {
            plain += escape;
        } else if (escape == 'x' && i + 2 <= rest.size() && hexDigit(rest[i]) >= 0 &&
                   hexDigit(rest[i + 1]) >= 0) {
            plain += static_cast<char>(hexDigit(rest[i]) * 16 + hexDigit(rest[i + 1]));
            i += 2;
        } else {
            throw InputError(line, std::string("unknown escape \\") + escape);
        }
    }
    for (; i < rest.size(); ++i) {
        if (!std::isspace(static_cast<unsigned char>(rest[i]))) {
            throw InputError(line, "text after the closing quote");
        }
    }
    return plain;
}

Input parseInput(std::istream& in) {
    Input input;
    int tableEntries = -1;  // -1 before the table keyword
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        std::istringstream words(text);
        std::string keyword;
        if (!(words >> keyword) || keyword[0] == '#') {
            continue;
        }
        bool isKeyword = keyword == "table" || keyword == "text";
        if (tableEntries >= 0 && tableEntries < 256 && isKeyword) {
            throw InputError(line,
                             "the table has " + std::to_string(tableEntries) + " entries, not 256");
        }
        if (tableEntries >= 0 && tableEntries < 256) {
            std::string entry = keyword;
            do {
                if (entry.size() != 2 || hexDigit(entry[0]) < 0 || hexDigit(entry[1]) < 0) {
                    throw InputError(line, "table entry '" + entry + "' is not two hex digits");
                }
                if (tableEntries == 256) {
                    throw InputError(line, "the table has more than 256 entries");
                }
                input.table[static_cast<std::size_t>(tableEntries++)] =
                    static_cast<unsigned char>(hexDigit(entry[0]) * 16 + hexDigit(entry[1]));
            } while (words >> entry);
            continue;
        }
        if (keyword == "table") {
            if (tableEntries >= 0) {
                throw InputError(line, "a second table");
            }
            tableEntries = 0;
        } else if (keyword == "text") {
            StoredText stored;
            if (!(words >> stored.name)) {
                throw InputError(line, "a text without a name");
            }
            std::string rest;
            std::getline(words, rest);
            std::size_t quote = rest.find_first_not_of(" \t");
            if (quote == std::string::npos || rest[quote] != '"') {
                throw InputError(line, "the wording of " + stored.name + " is not quoted");
            }
            stored.plain = parseWording(rest.substr(quote + 1), line);
            input.texts.push_back(stored);
        } else {
            throw InputError(line, "unknown keyword '" + keyword + "'");
        }
    }
    if (tableEntries < 0) {
        throw InputError(line, "there is no table");
    }
    if (tableEntries != 256) {
        throw InputError(line,
                         "the table has " + std::to_string(tableEntries) + " entries, not 256");
    }
    return input;
}

// The stored byte of every plain byte; fails unless the table holds each byte value once.
std::array<unsigned char, 256> invertTable(const std::array<unsigned char, 256>& table) {
    std::array<int, 256> index;
    index.fill(-1);
    for (int i = 0; i < 256; ++i) {
        int& slot = index[table[static_cast<std::size_t>(i)]];
        if (slot >= 0) {
            char message[80];
            std::snprintf(message, sizeof message, "byte %02x occurs at entries %d and %d",
                          table[static_cast<std::size_t>(i)], slot, i);
            throw InputError(0, message);
        }
        slot = i;
    }
    std::array<unsigned char, 256> inverse{};
    for (int b = 0; b < 256; ++b) {
        inverse[static_cast<std::size_t>(b)] =
            static_cast<unsigned char>(index[static_cast<std::size_t>(b)]);
    }
    return inverse;
}

std::string encode(const StoredText& text, const std::array<unsigned char, 256>& inverse) {
    if (text.plain.size() > kLongestText) {
        throw InputError(0, text.name + " has more than 254 bytes");
    }
    std::string stored;
    for (unsigned char plain : text.plain) {
        unsigned char index = inverse[plain];
        if (index == 0) {
            // A zero stored byte would end the stored text early.
            char message[80];
            std::snprintf(message, sizeof message, " holds byte %02x, which is stored as zero",
                          plain);
            throw InputError(0, text.name + message);
        }
        stored += static_cast<char>(index);
    }
    return stored;
}

std::string hexByte(unsigned char b) {
    char digits[5];
    std::snprintf(digits, sizeof digits, "%02x", b);
    return digits;
}

std::string generate(const Input& input, const std::string& inputName) {
    std::array<unsigned char, 256> inverse = invertTable(input.table);
    std::ostringstream out;
    out << "// Generated by torvel_bannergen from " << inputName << "; do not edit.\n"
        << "// Regenerate: cmake --build <build folder> --target torvel_regenerate_banner_texts\n"
        << "\n"
        << "const unsigned char gTextTable[256] = {\n";
    for (int row = 0; row < 256; row += 16) {
        out << "   ";
        for (int i = row; i < row + 16; ++i) {
            out << " 0x" << hexByte(input.table[static_cast<std::size_t>(i)]) << ",";
        }
        out << "\n";
    }
    out << "};\n";
    for (const StoredText& text : input.texts) {
        std::string stored = encode(text, inverse);
        out << "\n// " << stored.size() << " bytes\n"
            << "const char " << text.name << "[] =";
        if (stored.empty()) {
            out << " \"\"";
        }
        for (std::size_t i = 0; i < stored.size(); i += 16) {
            out << "\n    \"";
            for (std::size_t j = i; j < stored.size() && j < i + 16; ++j) {
                out << "\\x" << hexByte(static_cast<unsigned char>(stored[j]));
            }
            out << "\"";
        }
        out << ";\n";
    }
    return out.str();
}

std::string baseName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int usage() {
    std::cerr << "usage: torvel_bannergen INPUT [--output FILE | --check FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        return usage();
    }
    std::string inputPath = argv[1];
    std::string mode = argc == 4 ? argv[2] : "";
    if (argc == 4 && mode != "--output" && mode != "--check") {
        return usage();
    }
    std::ifstream in(inputPath);
    if (!in) {
        std::cerr << inputPath << ": cannot be read\n";
        return 1;
    }
    std::string generated;
    try {
        generated = generate(parseInput(in), baseName(inputPath));
    } catch (const InputError& error) {
        std::cerr << inputPath << ":";
        if (error.line() > 0) {
            std::cerr << error.line() << ":";
        }
        std::cerr << " " << error.message() << "\n";
        return 1;
    }
    if (mode.empty()) {
        std::cout << generated;
        return std::cout ? 0 : 1;
    }
    std::string outputPath = argv[3];
    if (mode == "--check") {
        std::ifstream existing(outputPath, std::ios::binary);
        std::ostringstream content;
        content << existing.rdbuf();
        if (!existing || content.str() != generated) {
            std::cerr << outputPath << " is not what " << inputPath
                      << " gives; regenerate it with the target torvel_regenerate_banner_texts\n";
            return 1;
        }
        return 0;
    }
    std::ofstream out(outputPath, std::ios::binary);
    out << generated;
    out.close();
    if (!out) {
        std::cerr << outputPath << ": cannot be written\n";
        return 1;
    }
    return 0;
}
