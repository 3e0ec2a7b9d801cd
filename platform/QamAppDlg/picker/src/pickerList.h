// The picker's list apart from any drawing: the texts, a filter that narrows them and a
// selection that moves through what the filter leaves.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qamPicker.h"

namespace qam::picker {

// Bytes of the character of the Windows code page that starts at `at`: two for a lead byte
// followed by a valid trail byte of a double-byte code page (932, 936, 949, 950, 1361), one
// otherwise.
std::size_t characterLength(int codePage, std::string_view text, std::size_t at);

// The filter as the user writes it, the same for every front end: words apart by spaces,
// each of which a text must match, in any order; "\ " puts a space inside a word. A word matches
// fuzzily, its characters in order with anything between them, or, when it starts with "'",
// exactly, as one run. Letters compare without regard to case unless the filter holds a capital
// (smart case); only single-byte ASCII letters have a case, so a trail byte is never a letter.
// Texts and filter are in the code page, and a match starts and ends on its character boundaries.
class Filter {
  public:
    Filter(std::string_view filter, int codePage);

    // Whether the text matches every word; the byte offsets at which the matched
    // characters start go to *matched, in order and each once, when it is given.
    bool matches(std::string_view text, std::vector<std::size_t>* matched = nullptr) const;
    bool empty() const { return mWords.empty(); }

  private:
    struct Word {
        std::vector<std::string> characters;
        bool exact = false;
    };
    bool matchesWord(std::string_view text, const Word& word,
                     std::vector<std::size_t>* matched) const;
    bool same(std::string_view text, std::size_t at, std::size_t length,
              const std::string& character) const;

    std::vector<Word> mWords;
    bool mCaseSensitive = false;
    int mCodePage;
};

// Whether the text fits the caller's choice buffer, which a chosen text must.
inline bool choosable(const std::string& text) {
    return text.size() <= choice_capacity;
}
// What the picker says when the text asked for does not fit the choice buffer.
std::string tooLongToChoose(const std::string& text);

class PickerList {
  public:
    // The texts are in the code page, and must outlive the list.
    PickerList(const std::vector<std::string>& texts, int codePage);

    // Shows only the texts that the filter matches, in their order, and selects the first.
    void setFilter(std::string_view filter);
    // The byte offsets of the characters that the filter matched in the text of the row
    // of shown(), for highlighting; none without a filter.
    std::vector<std::size_t> matchedCharacters(std::size_t row) const;

    // Indices into the texts of those shown, in list order.
    const std::vector<std::size_t>& shown() const { return mShown; }
    const std::string& text(std::size_t index) const { return mTexts[index]; }
    // The texts not removed.
    std::size_t total() const { return mTexts.size() - mRemovedCount; }
    int codePage() const { return mCodePage; }
    // The selected row of shown(); only meaningful while something is shown.
    std::size_t selectedRow() const { return mSelected; }
    // The selected text; null when nothing is shown.
    const std::string* selectedText() const;

    // Takes the selected text out of the list, whatever the filter, the selection staying at
    // its row; gives the text's index in the texts, or nothing when none is selected.
    std::optional<std::size_t> removeSelected();

    // Moves the selection by `rows`, stopping at the first and the last shown text.
    void moveBy(long rows);
    void moveToFirst();
    void moveToLast();

    // The first row of a window of `rows` rows that shows the selection, scrolled as little
    // as possible from where it was.
    std::size_t firstVisibleRow(std::size_t rows);

  private:
    const std::vector<std::string>& mTexts;
    int mCodePage;
    Filter mFilter;
    std::vector<std::size_t> mShown;
    std::vector<bool> mRemoved;  // of each text
    std::size_t mRemovedCount = 0;
    std::size_t mSelected = 0;
    std::size_t mTop = 0;
};

}  // namespace qam::picker
