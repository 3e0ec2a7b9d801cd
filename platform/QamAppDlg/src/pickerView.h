// The picker as the terminal shows it: a title with the count of texts, the filter line
// and the rows of the list, drawn on the open curses screen.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "pickerList.h"

namespace sim::picker {

// One character of the filter as typed and as it matches the texts, in the code page.
struct FilterCharacter {
    wchar_t typed;
    std::string bytes;
};

class PickerView {
  public:
    // The texts in the code page, and each as the terminal shows it, in the same order; the
    // texts must outlive the view.
    PickerView(const std::vector<std::string>& texts, std::vector<std::wstring> shownTexts,
               int codePage);

    PickerList& list() { return mList; }
    // The rows that the list has on the screen, at least one.
    std::size_t listRows() const;

    void type(FilterCharacter character);
    void eraseLast();
    void eraseFilter();

    // A line for the user in place of the title's key hint until the next one; empty
    // removes it.
    void setNotice(std::wstring notice) { mNotice = std::move(notice); }

    // Draws the whole picker at the screen's current size.
    void draw();

  private:
    void applyFilter();
    void drawTitle(int width);
    void drawList(int width);
    void drawFilter(int width);

    PickerList mList;
    std::vector<std::wstring> mShownTexts;
    std::vector<FilterCharacter> mFilter;
    std::wstring mNotice;
    wchar_t mMarker;
};

}  // namespace sim::picker
