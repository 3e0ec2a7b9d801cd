// The picker's list apart from any drawing: the texts, a filter that narrows them and a
// selection that moves through what the filter leaves.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sim::picker {

// Bytes of the character of the Windows code page that starts at `at`: two for a lead byte
// followed by a valid trail byte of a double-byte code page (932, 936, 949, 950, 1361), one
// otherwise.
std::size_t characterLength(int codePage, std::string_view text, std::size_t at);

// Whether `pattern` occurs in `text` from a character boundary on, both in the code page;
// single-byte ASCII letters compare without regard to case, all else byte for byte.
bool containsIgnoringAsciiCase(std::string_view text, std::string_view pattern, int codePage);

// The text as it fits in `width` terminal columns: whole when it fits, otherwise cut where
// the marker still fits after it. Characters the terminal cannot show become '?'.
std::wstring fitToWidth(const std::wstring& text, int width, wchar_t marker);

class PickerList {
  public:
    // The texts are in the code page, and must outlive the list.
    PickerList(const std::vector<std::string>& texts, int codePage);

    // Shows only the texts that contain the pattern, and selects the first of them.
    void setFilter(std::string_view pattern);

    // Indices into the texts of those shown, in list order.
    const std::vector<std::size_t>& shown() const { return mShown; }
    std::size_t total() const { return mTexts.size(); }
    // The selected row of shown(); only meaningful while something is shown.
    std::size_t selectedRow() const { return mSelected; }
    // The selected text; null when nothing is shown.
    const std::string* selectedText() const;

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
    std::vector<std::size_t> mShown;
    std::size_t mSelected = 0;
    std::size_t mTop = 0;
};

}  // namespace sim::picker
