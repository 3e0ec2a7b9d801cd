// The picker's list apart from any drawing: the texts, a filter that narrows and ranks them,
// a selection that moves through what the filter leaves, and the removal of texts, which
// can be undone until the picker closes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "choiceBuffer.h"
#include "filter.h"

namespace qam::picker {

class PickerList {
  public:
    // The texts are in the code page; the list keeps them for as long as it lives.
    PickerList(std::vector<std::string> texts, int codePage);

    // Shows only the texts that the filter matches, the best matches first and, among
    // equal ones, the most recent (the list's order), and selects the first. In history
    // order, or with an empty filter, they keep the list's order.
    void setFilter(std::string_view filter);
    // Ranks the matches by their score, or keeps the list's order; the selected text stays
    // selected.
    void setHistoryOrder(bool on);
    bool historyOrder() const { return mHistoryOrder; }
    // The byte offsets of the characters of the scored match in the text of the row of
    // shown(), for highlighting; none without a filter.
    std::vector<std::size_t> matchedCharacters(std::size_t row) const;

    // Indices into the texts of those shown, in the order shown.
    const std::vector<std::size_t>& shown() const { return mShown; }
    const std::string& text(std::size_t index) const { return mTexts[index]; }
    const std::vector<std::string>& texts() const { return mTexts; }
    // The texts not removed.
    std::size_t total() const { return mTexts.size() - mRemovedOrder.size(); }
    int codePage() const { return mCodePage; }
    // The selected row of shown(); only meaningful while something is shown.
    std::size_t selectedRow() const { return mSelected; }
    // The selected text; null when nothing is shown.
    const std::string* selectedText() const;

    // Takes the selected text out of the list, whatever the filter, the selection staying at
    // its row; gives the text's index in the texts, or nothing when none is selected.
    std::optional<std::size_t> removeSelected();
    // Puts the text removed last (and not put back yet) back at its place and selects it
    // when the filter shows it; gives its index, or nothing when no removal is left.
    std::optional<std::size_t> undoRemoval();
    // Indices into the texts of those removed and not put back, in the order removed.
    const std::vector<std::size_t>& removed() const { return mRemovedOrder; }

    // Moves the selection by `rows`, stopping at the first and the last shown text.
    void moveBy(long rows);
    void moveToFirst();
    void moveToLast();

    // The first row of a window of `rows` rows that shows the selection, scrolled as little
    // as possible from where it was.
    std::size_t firstVisibleRow(std::size_t rows);

  private:
    std::vector<std::string> mTexts;
    std::vector<FilterText> mPrepared;  // each text as the filter reads it, made once
    int mCodePage;
    Filter mFilter;
    std::vector<std::size_t> mShown;
    void showMatches();
    void select(std::size_t index);

    std::vector<int> mScores;    // of each text that the filter matched
    std::vector<bool> mRemoved;  // of each text
    std::vector<std::size_t> mRemovedOrder;
    bool mHistoryOrder = false;
    std::size_t mSelected = 0;
    std::size_t mTop = 0;
};

}  // namespace qam::picker
