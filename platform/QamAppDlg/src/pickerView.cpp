/*
 * Keeps the filter the user types and paints the picker on curses' stdscr, which must be open
 * before drawing or asking for rows. Each edit rebuilds the filter's bytes and hands them to the
 * list, which holds what is shown and selected. Drawing reads that state anew and repaints
 * everything, the filter line last because it leaves the cursor where typing goes on.
 */
#include "pickerView.h"

#include <wchar.h>

#include <utility>

// Last, because curses defines names of its own.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace sim::picker {
namespace {

// Rows above the list: the title line and the filter line.
constexpr int kHeaderRows = 2;
// As wide as the plain prefix: drawList takes this one's size for the text width of both kinds of
// row.
const std::wstring kSelectedPrefix = L"> ";
const std::wstring kPlainPrefix = L"  ";
const std::wstring kFilterPrompt = L"Filter: ";

}  // namespace

PickerView::PickerView(const std::vector<std::string>& texts, std::vector<std::wstring> shownTexts,
                       int codePage)
    : mList(texts, codePage), mShownTexts(std::move(shownTexts)) {
    // The ellipsis marks a cut text just where the locale gives it one cell, so the locale must be
    // in force before the view is built.
    mMarker = ::wcwidth(L'\u2026') == 1 ? L'\u2026' : L'~';
}

std::size_t PickerView::listRows() const {
    int rows = getmaxy(stdscr) - kHeaderRows;
    // A 24-row screen gives 22; too small a screen still gives 1, so paging moves by at least one
    // row.
    return rows > 0 ? static_cast<std::size_t>(rows) : 1;
}

void PickerView::type(FilterCharacter character) {
    mFilter.push_back(std::move(character));
    applyFilter();
}

void PickerView::eraseLast() {
    if (!mFilter.empty()) {
        mFilter.pop_back();
        applyFilter();
    }
}

void PickerView::eraseFilter() {
    mFilter.resize(0);
    applyFilter();
}

void PickerView::draw() {
    werase(stdscr);
    int width = getmaxx(stdscr);
    drawTitle(width);
    drawList(width);
    drawFilter(width);
    wrefresh(stdscr);
}

void PickerView::applyFilter() {
    std::string pattern;
    for (const FilterCharacter& character : mFilter) {
        pattern += character.bytes;
    }
    mList.setFilter(pattern);
}

void PickerView::drawTitle(int width) {
    std::wstring title = L"History (" + std::to_wstring(mList.shown().size()) + L" of " +
                         std::to_wstring(mList.total()) + L")";
    const std::wstring hint = mNotice.empty() ? L"Enter: choose  Esc: cancel" : mNotice;
    // At width 80, "History (3 of 10)" takes 17 and the key hint 26, leaving 37 blanks. With under
    // two blanks the hint is dropped, but a notice replaces the title.
    int gap = width - static_cast<int>(title.size() + hint.size());
    if (gap >= 2) {
        title += std::wstring(static_cast<std::size_t>(gap), L' ') + hint;
    } else if (!mNotice.empty()) {
        title = mNotice;
    }
    wattron(stdscr, A_BOLD);
    mvwaddwstr(stdscr, 0, 0, fitToWidth(title, width, mMarker).c_str());
    wattroff(stdscr, A_BOLD);
}

void PickerView::drawList(int width) {
    int textWidth = width - static_cast<int>(kSelectedPrefix.size());
    // Needed although listRows() is at least 1, since the screen may have no row below the header.
    if (getmaxy(stdscr) <= kHeaderRows || textWidth <= 0) {
        return;
    }
    const std::vector<std::size_t>& shown = mList.shown();
    if (shown.empty()) {
        const wchar_t* note = mList.total() == 0 ? L"(history is empty)" : L"(no match)";
        mvwaddwstr(stdscr, kHeaderRows, 0, fitToWidth(kPlainPrefix + note, width, mMarker).c_str());
        return;
    }
    std::size_t rows = listRows();
    std::size_t top = mList.firstVisibleRow(rows);
    for (std::size_t row = top; row < shown.size() && row < top + rows; ++row) {
        bool selected = row == mList.selectedRow();
        std::wstring line = (selected ? kSelectedPrefix : kPlainPrefix) +
                            fitToWidth(mShownTexts[shown[row]], textWidth, mMarker);
        int y = kHeaderRows + static_cast<int>(row - top);
        mvwaddwstr(stdscr, y, 0, line.c_str());
        if (selected) {
            mvwchgat(stdscr, y, 0, -1, A_REVERSE, 0, nullptr);
        }
    }
}

// The filter line ends at the cursor; a filter too long for it shows its end.
void PickerView::drawFilter(int width) {
    // One cell stays free for the cursor: width 20 less the prompt's 8 and 1 leaves 11. The loop
    // fills them from the last character backwards.
    int room = width - static_cast<int>(kFilterPrompt.size()) - 1;
    std::wstring tail;
    int used = 0;
    for (auto it = mFilter.rbegin(); it != mFilter.rend(); ++it) {
        int cells = ::wcwidth(it->typed);
        cells = cells < 0 ? 1 : cells;
        if (used + cells > room) {
            break;
        }
        used += cells;
        tail.insert(tail.begin(), it->typed);
    }
    mvwaddwstr(stdscr, 1, 0, fitToWidth(kFilterPrompt + tail, width, mMarker).c_str());
    int cursor = static_cast<int>(kFilterPrompt.size()) + used;
    wmove(stdscr, 1, cursor < width ? cursor : width - 1);
}

}  // namespace sim::picker
