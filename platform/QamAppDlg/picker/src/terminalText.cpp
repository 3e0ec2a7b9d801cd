/*
 * Carries text between the locale's multibyte encoding and wide characters, and cuts wide text to
 * a column count. Host text passes through toTerminal, when set, and then decode(); a typed
 * character takes the opposite path, through wcrtomb and then fromTerminal. The conversions follow
 * the locale in force, so they belong inside the picker's LocaleScope.
 */
#include "terminalText.h"

#include <wchar.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace qam::picker {
namespace {

constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
constexpr std::size_t kIncomplete = static_cast<std::size_t>(-2);

int columnsOf(wchar_t character) {
    return ::wcwidth(character);
}

}  // namespace

std::wstring decode(const std::string& bytes) {
    std::wstring result;
    mbstate_t state{};
    std::size_t at = 0;
    while (at < bytes.size()) {
        wchar_t character = 0;
        std::size_t length = mbrtowc(&character, bytes.data() + at, bytes.size() - at, &state);
        // A NUL gives length 0, which would leave `at` in place and loop forever. Only one byte is
        // skipped, so in UTF-8 the bytes FF 61 become "?a".
        if (length == kFailed || length == kIncomplete || length == 0) {
            character = L'?';
            length = 1;
            state = mbstate_t{};
        }
        result.push_back(character);
        at += length;
    }
    return result;
}

std::optional<std::string> codePageBytes(wchar_t typed, const TerminalEncoding& encoding) {
    char buffer[MB_LEN_MAX];
    mbstate_t state{};
    std::size_t length = wcrtomb(buffer, typed, &state);
    if (length == kFailed) {
        return std::nullopt;
    }
    std::string bytes(buffer, length);
    if (!encoding.fromTerminal) {
        return bytes;
    }
    return encoding.fromTerminal(bytes);
}

std::string encode(const std::wstring& text) {
    std::string bytes;
    mbstate_t state{};
    for (wchar_t character : text) {
        char buffer[MB_LEN_MAX];
        std::size_t length = wcrtomb(buffer, character, &state);
        // The conversion state is unspecified after a failure, so it starts afresh for the next
        // character.
        if (length == kFailed) {
            bytes.push_back('?');
            state = mbstate_t{};
        } else {
            bytes.append(buffer, length);
        }
    }
    return bytes;
}

std::wstring shownOnTerminal(const std::string& text, const TerminalEncoding& encoding) {
    return decode(encoding.toTerminal ? encoding.toTerminal(text) : text);
}

std::wstring fitToWidth(const std::wstring& text, int width, wchar_t marker) {
    std::wstring shown;
    std::vector<int> columns;
    int total = 0;
    for (wchar_t character : text) {
        int count = columnsOf(character);
        // wcwidth gives -1 for an unprintable character, which would lower the total.
        if (count < 0) {
            character = L'?';
            count = 1;
        }
        shown.push_back(character);
        columns.push_back(count);
        total += count;
    }
    if (total <= width) {
        return shown;
    }
    int markerColumns = std::max(columnsOf(marker), 1);
    int room = width - markerColumns;
    if (room < 0) {
        return std::wstring();
    }
    std::size_t kept = 0;
    int used = 0;
    // Columns 2, 2, 2 in width 4 with a one-column marker leave room 3: one character is kept, and
    // the result takes 3 columns. Zero-width marks stay with the character before them.
    while (kept < shown.size() && used + columns[kept] <= room) {
        used += columns[kept];
        ++kept;
    }
    shown.resize(kept);
    shown.push_back(marker);
    return shown;
}
}  // namespace qam::picker
