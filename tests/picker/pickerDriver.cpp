// Opens the picker with the terminal front end on the texts given as arguments, most
// recent first, in code page 949 on a terminal in the locale's encoding, converted as
// cadhost converts them, and prints its answer once the terminal is back:
//   result=N text=T
// An argument may hold "\xNN" for a byte; the printed text writes every byte outside
// printable ASCII, and the backslash, that way. A buffer that the picker did not write
// prints as "(untouched)". Then the list as the picker left it:
//   list=T1|T2|...
#include <afxcoll.h>
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "QamAppDlg.h"
#include "qamPicker.h"
#include "textConverter.h"

namespace {

const char kUntouched[] = "(untouched)";

int hexDigit(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

std::string unescape(const std::string& argument) {
    std::string bytes;
    for (std::size_t at = 0; at < argument.size(); ++at) {
        if (argument.compare(at, 2, "\\x") == 0 && at + 3 < argument.size() &&
            hexDigit(argument[at + 2]) >= 0 && hexDigit(argument[at + 3]) >= 0) {
            bytes.push_back(
                static_cast<char>(hexDigit(argument[at + 2]) * 16 + hexDigit(argument[at + 3])));
            at += 3;
        } else {
            bytes.push_back(argument[at]);
        }
    }
    return bytes;
}

std::string escape(const char* text) {
    std::string shown;
    for (const char* at = text; *at != 0; ++at) {
        unsigned char byte = static_cast<unsigned char>(*at);
        if (byte < 0x20 || byte >= 0x7F || byte == '\\') {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            shown += code;
        } else {
            shown.push_back(*at);
        }
    }
    return shown;
}

qam::picker::TerminalEncoding localeEncoding() {
    const int codePage = 949;
    std::setlocale(LC_CTYPE, "");
    std::string terminal = nl_langinfo(CODESET);
    std::string host = cadhost::codePageEncoding(codePage);
    auto toTerminal = std::make_shared<cadhost::TextConverter>(host, terminal);
    auto fromTerminal = std::make_shared<cadhost::TextConverter>(terminal, host);
    qam::picker::TerminalEncoding encoding;
    encoding.codePage = codePage;
    if (toTerminal->valid() && fromTerminal->valid()) {
        encoding.toTerminal = [toTerminal](const std::string& text) {
            return toTerminal->convert(text);
        };
        encoding.fromTerminal = [fromTerminal](const std::string& typed) {
            bool exact = true;
            std::string text = fromTerminal->convert(typed, &exact);
            return exact ? std::optional<std::string>(text) : std::nullopt;
        };
    }
    return encoding;
}

}  // namespace

int main(int argc, char** argv) {
    CStringList history;
    for (int i = 1; i < argc; ++i) {
        history.AddTail(unescape(argv[i]).c_str());
    }
    qam::picker::use_front_end(qam::picker::terminal_front_end(localeEncoding()));
    char choice[1024];
    std::memcpy(choice, kUntouched, sizeof kUntouched);
    int result = QamDlgAppTorvel(nullptr, &history, choice);
    std::printf("result=%d text=%s\n", result, escape(choice).c_str());
    // The list as the picker left it, since it may take texts out.
    std::string texts;
    for (POSITION position = history.GetHeadPosition(); position != nullptr;) {
        texts += (texts.empty() ? "" : "|") + escape(history.GetNext(position));
    }
    std::printf("list=%s\n", texts.c_str());
    return 0;
}
