// The picker as the terminal shows it: a title with the count of texts and a legend of the
// keys, the filter line (above the title in an inline picker), the rows of the list with the
// filter's matches highlighted, and, when the selected text does not fit its row, a preview of all
// of it at the bottom; drawn on the open curses screen.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "filterLine.h"
#include "pickerList.h"
#include "terminalText.h"

namespace qam::picker {

class PickerView {
  public:
    // How a text in the code page shows on the terminal.
    using Shown = std::function<std::wstring(const std::string&)>;
    // The code page bytes of a character of the filter.
    using Bytes = std::function<std::string(wchar_t)>;

    // The texts are in the code page.
    PickerView(std::vector<std::string> texts, Shown shown, Bytes bytes, int codePage);

    PickerList& list() { return mList; }
    // The rows that the list has on the screen, at least one.
    std::size_t listRows() const;

    // The filter is edited at its cursor. The list follows the edits at the next draw or
    // refilter(), so that a paste is filtered once rather than at each of its characters.
    FilterLine& filter() { return mLine; }
    void filterEdited() { mFilterChanged = true; }
    // Brings the list up to the filter's edits.
    void refilter();
    // The row of the list drawn at the screen's line `y`, if one is.
    std::optional<std::size_t> rowAt(int y) const;

    // A line for the user in place of the title's legend until the next one; empty
    // removes it.
    void setNotice(std::wstring notice) { mNotice = std::move(notice); }
    // The text of that index in the list as the terminal shows it.
    std::wstring shownText(std::size_t index) const { return mShown(mList.text(index)); }

    // Draws the whole picker at the screen's current size, for the terminal to present.
    void draw();
    // Puts the filter line above the title, as an inline picker has it: the line the
    // terminal's cursor stays on is then the picker's first.
    void putFilterFirst() { mFilterFirst = true; }

  private:
    std::size_t previewRows(int width) const;
    void drawTitle(int width);
    void drawList(int width, std::size_t rows);
    void drawRow(int y, int width, std::size_t row, bool selected);
    void drawPreview(int width, std::size_t rows);
    std::wstring moreMark(const std::string& text, std::size_t cut) const;
    void drawFilter(int width);

    Shown mShown;
    PickerList mList;
    Bytes mBytes;
    FilterLine mLine;
    bool mFilterChanged = false;
    std::size_t mTopShown = 0;  // the row of the list drawn first, at the last draw
    std::wstring mNotice;
    wchar_t mMarker;
    bool mFilterFirst = false;
};

}  // namespace qam::picker
