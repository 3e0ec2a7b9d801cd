/*
 * Narrows a list of code-page texts by a typed filter and keeps a selection among those left.
 * Filter cuts the pattern into words of whole characters once, and PickerList then tests the texts
 * against it, keeping the indices of those that pass in mShown. The selection and the scroll
 * position are rows of mShown, not indices of the texts, so they must be corrected whenever mShown
 * changes. A removed text is only flagged, which keeps the indices already handed out valid.
 */
#include "pickerList.h"

#include <algorithm>

namespace qam::picker {
namespace {

bool within(unsigned char byte, unsigned char first, unsigned char last) {
    return byte >= first && byte <= last;
}

// Whether the two bytes make one character of the code page.
bool isDoubleByte(int codePage, unsigned char lead, unsigned char trail) {
    // Trail bytes overlap ASCII, which is why both bytes are checked together: in 932 the pair
    // 0x83 0x5C is one character, although 0x5C alone is a backslash.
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

bool isCapital(const std::string& character) {
    return character.size() == 1 && character[0] >= 'A' && character[0] <= 'Z';
}

}  // namespace

std::string tooLongToChoose(const std::string& text) {
    return "Too long to choose: " + std::to_string(text.size()) + " bytes, at most " +
           std::to_string(choice_capacity);
}

std::size_t characterLength(int codePage, std::string_view text, std::size_t at) {
    // A lead byte at the very end, or before an invalid trail byte, counts as one character. The
    // result is thus never 0, and loops that step by it always advance.
    if (at + 1 < text.size() && isDoubleByte(codePage, static_cast<unsigned char>(text[at]),
                                             static_cast<unsigned char>(text[at + 1]))) {
        return 2;
    }
    return 1;
}

Filter::Filter(std::string_view filter, int codePage) : mCodePage(codePage) {
    Word word;
    // Drops words without characters, as doubled spaces or a lone "'" leave them. matchesWord
    // takes an empty result for a failure, so an empty word would hide all the texts.
    auto finish = [this, &word] {
        if (!word.characters.empty()) {
            mWords.push_back(std::move(word));
        }
        word = Word{};
    };
    for (std::size_t at = 0; at < filter.size();) {
        std::size_t length = characterLength(codePage, filter, at);
        std::string character(filter.substr(at, length));
        at += length;
        if (character == "\\" && at < filter.size() && filter[at] == ' ') {
            // "\ " is a blank inside the word rather than the end of it.
            word.characters.emplace_back(" ");
            ++at;
        } else if (character == " ") {
            finish();
        } else if (character == "'" && word.characters.empty() && !word.exact) {
            // Only the first "'" of a word is a mark: "''a" looks for the run "'a", and "a'b"
            // stays fuzzy.
            word.exact = true;
        } else {
            // One capital makes the whole filter case-sensitive: with "foo Bar", the word "foo" no
            // longer matches "FOO".
            mCaseSensitive = mCaseSensitive || isCapital(character);
            word.characters.push_back(std::move(character));
        }
    }
    finish();
}

bool Filter::same(std::string_view text, std::size_t at, std::size_t length,
                  const std::string& character) const {
    if (length != character.size()) {
        return false;
    }
    if (length == 1 && !mCaseSensitive) {
        return foldAscii(text[at]) == foldAscii(character[0]);
    }
    return text.compare(at, length, character) == 0;
}

// Finds the word in the text: an exact word at its first run, a fuzzy one at the first
// place where its characters appear in order, then drawn together from the end, so that
// the characters highlighted lie as close as the first match allows.
bool Filter::matchesWord(std::string_view text, const Word& word,
                         std::vector<std::size_t>* matched) const {
    std::vector<std::size_t> starts;  // of every character of the text
    for (std::size_t at = 0; at < text.size(); at += characterLength(mCodePage, text, at)) {
        starts.push_back(at);
    }
    auto lengthAt = [&](std::size_t index) {
        return (index + 1 < starts.size() ? starts[index + 1] : text.size()) - starts[index];
    };
    std::vector<std::size_t> found;
    if (word.exact) {
        // The bound is written as a sum because the sizes are unsigned: subtracting a longer
        // word's size from the text's would wrap.
        for (std::size_t first = 0; first + word.characters.size() <= starts.size(); ++first) {
            std::size_t k = 0;
            while (k < word.characters.size() &&
                   same(text, starts[first + k], lengthAt(first + k), word.characters[k])) {
                ++k;
            }
            if (k == word.characters.size()) {
                for (k = 0; k < word.characters.size(); ++k) {
                    found.push_back(starts[first + k]);
                }
                break;
            }
        }
    } else {
        std::size_t k = 0;
        std::size_t last = 0;
        for (std::size_t index = 0; index < starts.size() && k < word.characters.size(); ++index) {
            if (same(text, starts[index], lengthAt(index), word.characters[k])) {
                ++k;
                last = index;
            }
        }
        if (k == word.characters.size()) {
            found.resize(k);
            // Walks back from the end of the first match. For "ab" in "aab" the forward pass stops
            // at index 2; going back, b is found at 2 and a at 1, so 1 and 2 are highlighted
            // rather than 0 and 2. The index cannot pass 0, since the forward pass has found all
            // the characters up to `last`.
            std::size_t index = last + 1;
            while (k > 0) {
                --index;
                if (same(text, starts[index], lengthAt(index), word.characters[k - 1])) {
                    found[--k] = starts[index];
                }
            }
        }
    }
    if (found.empty()) {
        return false;
    }
    if (matched != nullptr) {
        matched->insert(matched->end(), found.begin(), found.end());
    }
    return true;
}

bool Filter::matches(std::string_view text, std::vector<std::size_t>* matched) const {
    std::vector<std::size_t> all;
    for (const Word& word : mWords) {
        if (!matchesWord(text, word, matched != nullptr ? &all : nullptr)) {
            return false;
        }
    }
    if (matched != nullptr) {
        // Words match independently and may share characters: "b ab" on the text "ab" collects 1,
        // 0, 1, which becomes 0, 1.
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        *matched = std::move(all);
    }
    return true;
}

PickerList::PickerList(const std::vector<std::string>& texts, int codePage)
    : mTexts(texts), mCodePage(codePage), mFilter({}, codePage), mRemoved(texts.size(), false) {
    setFilter({});
}

void PickerList::setFilter(std::string_view filter) {
    mFilter = Filter(filter, mCodePage);
    mShown.clear();
    for (std::size_t index = 0; index < mTexts.size(); ++index) {
        if (!mRemoved[index] && mFilter.matches(mTexts[index])) {
            mShown.push_back(index);
        }
    }
    // Old row numbers mean nothing in the new mShown, so both go back to the start.
    mSelected = 0;
    mTop = 0;
}

std::vector<std::size_t> PickerList::matchedCharacters(std::size_t row) const {
    std::vector<std::size_t> matched;
    if (row < mShown.size() && !mFilter.empty()) {
        mFilter.matches(mTexts[mShown[row]], &matched);
    }
    return matched;
}

const std::string* PickerList::selectedText() const {
    if (mShown.empty()) {
        return nullptr;
    }
    return &mTexts[mShown[mSelected]];
}

std::optional<std::size_t> PickerList::removeSelected() {
    if (mShown.empty()) {
        return std::nullopt;
    }
    std::size_t index = mShown[mSelected];
    mRemoved[index] = true;
    ++mRemovedCount;
    mShown.erase(mShown.begin() + static_cast<long>(mSelected));
    // The next text moves up into the selected row. When the last row was removed, the selection
    // steps back: row 2 of three becomes min(2, 1) = 1.
    mSelected = std::min(mSelected, mShown.empty() ? 0 : mShown.size() - 1);
    return index;
}

void PickerList::moveBy(long rows) {
    if (mShown.empty()) {
        return;
    }
    long last = static_cast<long>(mShown.size()) - 1;
    // Computed in signed numbers, so going up 5 from row 2 gives -3, which is clamped to 0 instead
    // of wrapping.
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
        // Scrolls just far enough to make the selection the bottom row: with 5 rows and row 7
        // selected, the top becomes 3 and rows 3 to 7 show.
        mTop = mSelected - rows + 1;
    }
    // A window grown taller, or a shorter list, must not leave rows empty at the bottom.
    std::size_t lowestTop = mShown.size() > rows ? mShown.size() - rows : 0;
    // This cannot hide the selection, because a window starting at lowestTop reaches the last
    // shown text. The result is kept in mTop, from which the next call scrolls.
    mTop = std::min(mTop, lowestTop);
    return mTop;
}

}  // namespace qam::picker
