#include "pickerList.h"

#include <algorithm>
#include <wchar.h>

namespace sim::picker {
namespace {

bool within(unsigned char byte, unsigned char first, unsigned char last) {
    return byte >= first && byte <= last;
}

// Whether the two bytes make one character of the code page.
bool isDoubleByte(int codePage, unsigned char lead, unsigned char trail) {
    switch (codePage) {
        case 932:  // Japanese, Shift JIS
            return (within(lead, 0x81, 0x9F) || within(lead, 0xE0, 0xFC)) &&
                   within(trail, 0x40, 0xFC) && trail != 0x7F;
        case 936:  // Simplified Chinese, GBK
            return within(lead, 0x81, 0xFE) && within(trail, 0x40, 0xFE) && trail != 0x7F;
        case 949:  // Korean, Unified Hangul Code
            return within(lead, 0x81, 0xFE) &&
                   (within(trail, 0x41, 0x5A) || within(trail, 0x61, 0x7A) ||
                    within(trail, 0x81, 0xFE));
        case 950:  // Traditional Chinese, Big5
            return within(lead, 0x81, 0xFE) &&
                   (within(trail, 0x40, 0x7E) || within(trail, 0xA1, 0xFE));
        case 1361:  // Korean, Johab
            return (within(lead, 0x84, 0xD3) || within(lead, 0xD8, 0xDE) ||
                    within(lead, 0xE0, 0xF9)) &&
                   (within(trail, 0x31, 0x7E) || within(trail, 0x81, 0xFE));
        default:
            return false;
    }
}

char foldAscii(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : byte;
}

bool sameCharacter(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) {
        return false;
    }
    // A trail byte may be an ASCII letter, so only single-byte characters fold.
    if (left.size() == 1) {
        return foldAscii(left[0]) == foldAscii(right[0]);
    }
    return left == right;
}

bool matchesAt(std::string_view text, std::size_t at, std::string_view pattern, int codePage) {
    std::size_t p = 0;
    while (p < pattern.size()) {
        if (at >= text.size()) {
            return false;
        }
        std::size_t textLength = characterLength(codePage, text, at);
        std::size_t patternLength = characterLength(codePage, pattern, p);
        if (!sameCharacter(text.substr(at, textLength), pattern.substr(p, patternLength))) {
            return false;
        }
        at += textLength;
        p += patternLength;
    }
    return true;
}

#if !defined(_WIN32)
// Terminal columns come from the C library's wcwidth, which Windows lacks; the Windows
// front end draws with GDI and never cuts texts to a width.
int columnsOf(wchar_t character) {
    return ::wcwidth(character);
}
#endif

}  // namespace

std::size_t characterLength(int codePage, std::string_view text, std::size_t at) {
    if (at + 1 < text.size() && isDoubleByte(codePage, static_cast<unsigned char>(text[at]),
                                             static_cast<unsigned char>(text[at + 1]))) {
        return 2;
    }
    return 1;
}

bool containsIgnoringAsciiCase(std::string_view text, std::string_view pattern, int codePage) {
    if (pattern.empty()) {
        return true;
    }
    for (std::size_t at = 0; at < text.size(); at += characterLength(codePage, text, at)) {
        if (matchesAt(text, at, pattern, codePage)) {
            return true;
        }
    }
    return false;
}

#if !defined(_WIN32)
std::wstring fitToWidth(const std::wstring& text, int width, wchar_t marker) {
    std::wstring shown;
    std::vector<int> columns;
    int total = 0;
    for (wchar_t character : text) {
        int count = columnsOf(character);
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
    while (kept < shown.size() && used + columns[kept] <= room) {
        used += columns[kept];
        ++kept;
    }
    shown.resize(kept);
    shown.push_back(marker);
    return shown;
}
#endif

PickerList::PickerList(const std::vector<std::string>& texts, int codePage)
    : mTexts(texts), mCodePage(codePage) {
    setFilter({});
}

void PickerList::setFilter(std::string_view pattern) {
    mShown.clear();
    for (std::size_t index = 0; index < mTexts.size(); ++index) {
        if (containsIgnoringAsciiCase(mTexts[index], pattern, mCodePage)) {
            mShown.push_back(index);
        }
    }
    mSelected = 0;
    mTop = 0;
}

const std::string* PickerList::selectedText() const {
    if (mShown.empty()) {
        return nullptr;
    }
    return &mTexts[mShown[mSelected]];
}

void PickerList::moveBy(long rows) {
    if (mShown.empty()) {
        return;
    }
    long last = static_cast<long>(mShown.size()) - 1;
    long target = std::clamp(static_cast<long>(mSelected) + rows, 0L, last);
    mSelected = static_cast<std::size_t>(target);
}

void PickerList::moveToFirst() {
    mSelected = 0;
}

void PickerList::moveToLast() {
    mSelected = mShown.empty() ? 0 : mShown.size() - 1;
}

std::size_t PickerList::firstVisibleRow(std::size_t rows) {
    if (rows == 0) {
        return mSelected;
    }
    if (mSelected < mTop) {
        mTop = mSelected;
    } else if (mSelected >= mTop + rows) {
        mTop = mSelected - rows + 1;
    }
    // A window grown taller, or a shorter list, must not leave rows empty at the bottom.
    std::size_t lowestTop = mShown.size() > rows ? mShown.size() - rows : 0;
    mTop = std::min(mTop, lowestTop);
    return mTop;
}

}  // namespace sim::picker
