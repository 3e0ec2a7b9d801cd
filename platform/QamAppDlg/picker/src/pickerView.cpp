#include "pickerView.h"

#include <wchar.h>

#include <algorithm>
#include <string_view>
#include <utility>

// Last, because curses defines names of its own.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace qam::picker {
namespace {

// Rows above the list: the title line and the filter line.
constexpr int kHeaderRows = 2;
const std::wstring kSelectedPrefix = L"> ";
const std::wstring kPlainPrefix = L"  ";
const std::wstring kFilterPrompt = L"Filter: ";
// The legends of the keys, the fullest first; the title shows the first that fits. "^R"
// names the order it switches to.
const wchar_t* const kLegends[] = {
    L"^N/^P move  Enter choose  Esc cancel  Del remove  ^_ undo  ^R %ls",
    L"Enter choose  Esc cancel  Del remove  ^_ undo  ^R %ls",
    L"Enter choose  Esc cancel  Del remove",
    L"Enter choose  Esc cancel",
};

std::wstring legendOf(const wchar_t* legend, bool historyOrder) {
    std::wstring text = legend;
    std::size_t at = text.find(L"%ls");
    if (at != std::wstring::npos) {
        text.replace(at, 3, historyOrder ? L"rank" : L"history");
    }
    return text;
}

int columnsOf(wchar_t character) {
    int columns = ::wcwidth(character);
    return columns < 0 ? 1 : columns;
}

// A row's characters as shown, each with whether the filter matched it.
struct Cell {
    wchar_t character;
    bool matched;
};

int columnsOf(const std::vector<Cell>& cells, std::size_t first, std::size_t end) {
    int total = 0;
    for (std::size_t i = first; i < end; ++i) {
        total += columnsOf(cells[i].character);
    }
    return total;
}

// The cells that fit in `width` columns: all when they fit; else the start, cut where the
// marker still fits after it, unless that would hide the last match, in which case the row
// is scrolled so that the last match shows, with a marker before what is left out.
std::vector<Cell> fitCells(const std::vector<Cell>& cells, int width, wchar_t marker) {
    int markerColumns = columnsOf(marker);
    if (columnsOf(cells, 0, cells.size()) <= width) {
        return cells;
    }
    std::size_t lastMatch = cells.size();
    for (std::size_t i = cells.size(); i > 0; --i) {
        if (cells[i - 1].matched) {
            lastMatch = i - 1;
            break;
        }
    }
    std::size_t first = 0;
    if (lastMatch < cells.size() && columnsOf(cells, 0, lastMatch + 1) > width - markerColumns) {
        // From the last match back, as far as a marker before and one after leave room.
        int room = width - 2 * markerColumns;
        first = lastMatch + 1;
        int used = 0;
        while (first > 0 && used + columnsOf(cells[first - 1].character) <= room) {
            used += columnsOf(cells[--first].character);
        }
    }
    std::vector<Cell> shown;
    int used = 0;
    if (first > 0) {
        shown.push_back({marker, false});
        used += markerColumns;
    }
    std::size_t end = first;
    bool endsHere = columnsOf(cells, first, cells.size()) + used <= width;
    int room = endsHere ? width : width - markerColumns;
    while (end < cells.size() && used + columnsOf(cells[end].character) <= room) {
        used += columnsOf(cells[end].character);
        shown.push_back(cells[end++]);
    }
    if (end < cells.size() && room >= 0) {
        shown.push_back({marker, false});
    }
    return shown;
}

void addCells(int y, int x, const std::vector<Cell>& cells, attr_t base) {
    wmove(stdscr, y, x);
    for (const Cell& cell : cells) {
        attr_t attributes = base | (cell.matched ? A_BOLD | A_UNDERLINE : A_NORMAL);
        wattrset(stdscr, attributes);
        wchar_t text[2] = {cell.character, 0};
        waddwstr(stdscr, text);
    }
    wattrset(stdscr, base);
}

}  // namespace

PickerView::PickerView(std::vector<std::string> texts, Shown shown, Bytes bytes, int codePage)
    : mShown(std::move(shown)), mList(std::move(texts), codePage), mBytes(std::move(bytes)) {
    mMarker = ::wcwidth(L'\u2026') == 1 ? L'\u2026' : L'~';
}

std::size_t PickerView::listRows() const {
    int rows = getmaxy(stdscr) - kHeaderRows - static_cast<int>(previewRows(getmaxx(stdscr)));
    return rows > 0 ? static_cast<std::size_t>(rows) : 1;
}

std::optional<std::size_t> PickerView::rowAt(int y) const {
    if (y < kHeaderRows || static_cast<std::size_t>(y - kHeaderRows) >= listRows()) {
        return std::nullopt;
    }
    std::size_t row = mTopShown + static_cast<std::size_t>(y - kHeaderRows);
    if (row >= mList.shown().size()) {
        return std::nullopt;
    }
    return row;
}

void PickerView::draw() {
    refilter();
    werase(stdscr);
    int width = getmaxx(stdscr);
    std::size_t preview = previewRows(width);
    drawTitle(width);
    drawList(width, listRows());
    drawPreview(width, preview);
    drawFilter(width);
    // The terminal puts it on the screen (Terminal::present), whole or in the rows it has.
    wnoutrefresh(stdscr);
}

void PickerView::refilter() {
    if (!mFilterChanged) {
        return;
    }
    mFilterChanged = false;
    std::string pattern;
    for (wchar_t character : mLine.text()) {
        pattern += mBytes(character);
    }
    mList.setFilter(pattern);
}

// Rows at the bottom for the whole selected text, when it does not fit its row or holds
// line breaks: a rule and the text wrapped, at most half of the rows below the header.
std::size_t PickerView::previewRows(int width) const {
    const std::string* text = mList.selectedText();
    int height = getmaxy(stdscr) - kHeaderRows;
    if (text == nullptr || width <= 0) {
        return 0;
    }
    std::wstring shown = mShown(*text);
    int textWidth = width - static_cast<int>(kSelectedPrefix.size());
    int columns = 0;
    int lines = 1;
    bool breaks = false;
    for (wchar_t character : shown) {
        if (character == L'\n') {
            breaks = true;
            ++lines;
            columns = 0;
            continue;
        }
        int cells = columnsOf(character);
        if (columns + cells > width) {
            ++lines;
            columns = 0;
        }
        columns += cells;
    }
    int whole = 0;
    for (wchar_t character : shown) {
        whole += columnsOf(character);
    }
    if (!breaks && whole <= textWidth) {
        return 0;
    }
    // The list keeps a third of the rows, and at least three; the preview may take the rest.
    int most = height - std::max(3, height / 3);
    if (most < 2) {
        return 0;
    }
    return static_cast<std::size_t>(std::min(lines + 1, most));
}

void PickerView::drawTitle(int width) {
    std::wstring title = L"History (" + std::to_wstring(mList.shown().size()) + L" of " +
                         std::to_wstring(mList.total()) + L")";
    std::wstring hint = mNotice;
    if (hint.empty()) {
        for (const wchar_t* legend : kLegends) {
            hint = legendOf(legend, mList.historyOrder());
            if (static_cast<int>(title.size() + hint.size()) + 2 <= width) {
                break;
            }
        }
    }
    int gap = width - static_cast<int>(title.size() + hint.size());
    if (gap >= 2) {
        title += std::wstring(static_cast<std::size_t>(gap), L' ') + hint;
    } else if (!mNotice.empty()) {
        title = mNotice;
    }
    wattron(stdscr, A_BOLD);
    mvwaddwstr(stdscr, mFilterFirst ? 1 : 0, 0, fitToWidth(title, width, mMarker).c_str());
    wattroff(stdscr, A_BOLD);
}

void PickerView::drawList(int width, std::size_t rows) {
    int textWidth = width - static_cast<int>(kSelectedPrefix.size());
    if (getmaxy(stdscr) <= kHeaderRows || textWidth <= 0) {
        return;
    }
    const std::vector<std::size_t>& shown = mList.shown();
    if (shown.empty()) {
        const wchar_t* note = mList.total() == 0 ? L"(history is empty)" : L"(no match)";
        mvwaddwstr(stdscr, kHeaderRows, 0, fitToWidth(kPlainPrefix + note, width, mMarker).c_str());
        return;
    }
    std::size_t top = mList.firstVisibleRow(rows);
    mTopShown = top;
    for (std::size_t row = top; row < shown.size() && row < top + rows; ++row) {
        drawRow(kHeaderRows + static_cast<int>(row - top), width, row, row == mList.selectedRow());
    }
}

// A row of the list: its text character by character, as the terminal shows each, with the
// characters that the filter matched highlighted.
void PickerView::drawRow(int y, int width, std::size_t row, bool selected) {
    const std::string& text = mList.text(mList.shown()[row]);
    std::vector<std::size_t> matched = mList.matchedCharacters(row);
    std::vector<Cell> cells;
    std::size_t next = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = characterLength(mList.codePage(), text, at);
        bool isMatch = next < matched.size() && matched[next] == at;
        next += isMatch ? 1 : 0;
        for (wchar_t character : mShown(text.substr(at, length))) {
            if (::wcwidth(character) < 0) {
                character = L'?';
            }
            cells.push_back({character, isMatch});
        }
        at += length;
    }
    attr_t base = selected ? A_REVERSE : A_NORMAL;
    wattrset(stdscr, base);
    mvwaddwstr(stdscr, y, 0, (selected ? kSelectedPrefix : kPlainPrefix).c_str());
    int textWidth = width - static_cast<int>(kSelectedPrefix.size());
    std::vector<Cell> fitted = fitCells(cells, textWidth, mMarker);
    addCells(y, static_cast<int>(kSelectedPrefix.size()), fitted, base);
    if (selected) {
        // The selection's bar runs on to the end of the row. A row drawn to the last column
        // leaves the cursor on the next one, so the end is counted, not read from the cursor.
        int x = static_cast<int>(kSelectedPrefix.size()) + columnsOf(fitted, 0, fitted.size());
        if (x < width) {
            mvwchgat(stdscr, y, x, -1, A_REVERSE, 0, nullptr);
        }
    }
    wattrset(stdscr, A_NORMAL);
}

// The selected text wrapped at the width below a rule; a text that needs more rows than
// there are ends with a mark of how much more it holds: lines when the rest has line breaks,
// bytes otherwise.
void PickerView::drawPreview(int width, std::size_t rows) {
    if (rows == 0) {
        return;
    }
    int top = getmaxy(stdscr) - static_cast<int>(rows);
    mvwhline(stdscr, top, 0, '-', width);
    const std::string& text = *mList.selectedText();
    struct Placed {
        int y;
        int x;
        wchar_t character;
        std::size_t at;  // the byte offset of its character in the text
    };
    std::vector<Placed> placed;
    const int lastRow = static_cast<int>(rows) - 2;  // rows below the rule, from 0
    int y = 0;
    int x = 0;
    std::size_t cut = text.size();  // the first byte not shown
    for (std::size_t at = 0; at < text.size() && cut == text.size();) {
        std::size_t length = characterLength(mList.codePage(), text, at);
        if (text[at] == '\n') {
            if (y == lastRow) {
                cut = at;
                break;
            }
            ++y;
            x = 0;
            at += length;
            continue;
        }
        for (wchar_t character : mShown(text.substr(at, length))) {
            if (::wcwidth(character) < 0) {
                character = L'?';
            }
            int cells = columnsOf(character);
            if (x + cells > width) {
                if (y == lastRow) {
                    cut = at;
                    break;
                }
                ++y;
                x = 0;
            }
            placed.push_back({y, x, character, at});
            x += cells;
        }
        at += length;
    }
    std::wstring mark;
    if (cut < text.size()) {
        while (!placed.empty() && placed.back().at >= cut) {
            placed.pop_back();  // a character cut in two
        }
        // The mark's own width depends on the count it shows: settle both.
        for (int round = 0; round < 3; ++round) {
            mark = moreMark(text, cut);
            int markColumns = static_cast<int>(mark.size());
            while (!placed.empty() && placed.back().y == lastRow &&
                   placed.back().x + columnsOf(placed.back().character) + markColumns > width) {
                cut = placed.back().at;
                placed.pop_back();
            }
        }
    }
    for (const Placed& cell : placed) {
        wchar_t shown[2] = {cell.character, 0};
        mvwaddwstr(stdscr, top + 1 + cell.y, cell.x, shown);
    }
    if (!mark.empty()) {
        int markX = 0;
        if (!placed.empty() && placed.back().y == lastRow) {
            markX = placed.back().x + columnsOf(placed.back().character);
        }
        wattron(stdscr, A_BOLD);
        mvwaddwstr(stdscr, top + 1 + lastRow, markX, fitToWidth(mark, width - markX, L'~').c_str());
        wattroff(stdscr, A_BOLD);
    }
}

std::wstring PickerView::moreMark(const std::string& text, std::size_t cut) const {
    std::string_view rest(text);
    rest.remove_prefix(cut);
    if (!rest.empty() && rest.front() == '\n') {
        rest.remove_prefix(1);
    }
    std::size_t breaks = static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\n'));
    std::wstring mark(1, mMarker);
    mark += L' ';
    if (breaks > 0) {
        std::size_t lines = breaks + 1;
        return mark + std::to_wstring(lines) + (lines == 1 ? L" more line" : L" more lines");
    }
    std::size_t bytes = text.size() - cut;
    return mark + std::to_wstring(bytes) + (bytes == 1 ? L" more byte" : L" more bytes");
}

// The filter line shows the cursor; a filter too long for it shows the part around the
// cursor, as much before it as fits.
void PickerView::drawFilter(int width) {
    int room = width - static_cast<int>(kFilterPrompt.size()) - 1;
    const std::wstring& typed = mLine.text();
    std::size_t first = mLine.cursor();
    int used = 0;
    while (first > 0 && used + columnsOf(typed[first - 1]) <= room) {
        used += columnsOf(typed[--first]);
    }
    int cursor = static_cast<int>(kFilterPrompt.size()) + used;
    std::wstring shown = typed.substr(first);
    int y = mFilterFirst ? 0 : 1;
    mvwaddwstr(stdscr, y, 0, fitToWidth(kFilterPrompt + shown, width, mMarker).c_str());
    wmove(stdscr, y, cursor < width ? cursor : width - 1);
}

}  // namespace qam::picker
