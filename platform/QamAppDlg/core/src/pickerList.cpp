/*
 * Keeps the state of one pick: the texts that pass the filter, their order, the selected row and
 * the row at the top of the window. A text is known by its index in the list as given, and removal
 * only flags it, so indices stay valid. mShown holds those indices row by row, while mSelected and
 * mTop are rows of mShown. Changes of filter or order and undo rebuild it through showMatches,
 * which leaves mSelected for the caller to set right.
 */
#include "pickerList.h"

#include <algorithm>
#include <utility>

namespace qam::picker {

std::string tooLongToChoose(std::size_t bytes) {
    return "Too long to choose: " + std::to_string(bytes) + " bytes, at most " +
           std::to_string(choice_capacity);
}

// The sizes come from mTexts because texts has been moved from, so mTexts must be declared before
// mScores and mRemoved.
PickerList::PickerList(std::vector<std::string> texts, int codePage)
    : mTexts(std::move(texts)),
      mCodePage(codePage),
      mFilter({}, codePage),
      mScores(mTexts.size(), 0),
      mRemoved(mTexts.size(), false) {
    mPrepared.reserve(mTexts.size());
    for (const std::string& text : mTexts) {
        mPrepared.emplace_back(text, codePage);
    }
    setFilter({});
}

void PickerList::setFilter(std::string_view filter) {
    mFilter = Filter(filter, mCodePage);
    showMatches();
    mSelected = 0;
    mTop = 0;
}

void PickerList::showMatches() {
    mShown.clear();
    for (std::size_t index = 0; index < mTexts.size(); ++index) {
        if (mRemoved[index]) {
            continue;
        }
        if (std::optional<int> score = mFilter.score(mPrepared[index])) {
            // Texts that fail keep an old score, which the sort never reads because it compares
            // only indices in mShown.
            mScores[index] = *score;
            mShown.push_back(index);
        }
    }
    if (!mHistoryOrder && !mFilter.empty()) {
        // Stable, so that equal matches keep the list's order, the most recent first.
        std::stable_sort(mShown.begin(), mShown.end(),
                         [this](std::size_t a, std::size_t b) { return mScores[a] > mScores[b]; });
    }
}

// Takes an index, not a row. When the filter hides that text, the selection stays on its row, or
// on the last one if the list is now shorter.
void PickerList::select(std::size_t index) {
    auto found = std::find(mShown.begin(), mShown.end(), index);
    if (found != mShown.end()) {
        mSelected = static_cast<std::size_t>(found - mShown.begin());
    } else {
        mSelected = std::min(mSelected, mShown.empty() ? 0 : mShown.size() - 1);
    }
}

void PickerList::setHistoryOrder(bool on) {
    std::optional<std::size_t> selected;
    if (!mShown.empty()) {
        // Remembered as an index, since the same text may land on another row.
        selected = mShown[mSelected];
    }
    mHistoryOrder = on;
    showMatches();
    mSelected = 0;
    if (selected) {
        select(*selected);
    }
}

std::vector<std::size_t> PickerList::matchedCharacters(std::size_t row) const {
    std::vector<std::size_t> matched;
    if (row < mShown.size() && !mFilter.empty()) {
        mFilter.score(mPrepared[mShown[row]], &matched);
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
    mRemovedOrder.push_back(index);
    mShown.erase(mShown.begin() + static_cast<long>(mSelected));
    // The next text moves up into the selected row; removing row 2 of rows 0 to 2 selects row 1.
    mSelected = std::min(mSelected, mShown.empty() ? 0 : mShown.size() - 1);
    return index;
}

std::optional<std::size_t> PickerList::undoRemoval() {
    if (mRemovedOrder.empty()) {
        return std::nullopt;
    }
    std::size_t index = mRemovedOrder.back();
    mRemovedOrder.pop_back();
    mRemoved[index] = false;
    showMatches();
    select(index);
    return index;
}

void PickerList::moveBy(long rows) {
    if (mShown.empty()) {
        return;
    }
    long last = static_cast<long>(mShown.size()) - 1;
    // Signed, so that moving up past the first row gives 0 instead of wrapping.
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
        // Scrolls just far enough: with 10 rows, selecting row 12 from top 0 gives top 3.
        mTop = mSelected - rows + 1;
    }
    // A window grown taller, or a shorter list, must not leave rows empty at the bottom.
    std::size_t lowestTop = mShown.size() > rows ? mShown.size() - rows : 0;
    mTop = std::min(mTop, lowestTop);
    return mTop;
}

}  // namespace qam::picker
