/*
 * Measures text in the fonts of the windows that show it and turns the results into sizes and
 * positions for the picker dialog. widthForTheNotes widens the window until the notes wrap to
 * kNoteLines lines or fewer, and layOut reserves that many lines for the note. Nothing is kept
 * between calls: sizes are read from the windows again, so layOut can run after each resize.
 */
#include "dialogLayout.h"

#include <algorithm>

#include "dialogResources.h"

namespace qam::picker {
namespace {

HFONT fontOf(HWND window) {
    return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

// The lines the text takes in the window's font when it is `width` pixels wide.
int linesAt(HWND window, const std::wstring& text, int width) {
    HFONT font = fontOf(window);
    HDC dc = GetDC(window);
    // The device context does not bring the control's font with it, and another font would wrap
    // the text elsewhere.
    HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
    RECT rect{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    if (previous != nullptr) {
        SelectObject(dc, previous);
    }
    ReleaseDC(window, dc);
    int line = lineHeightOf(window, font);
    // Rounds up to whole lines: with 16-pixel lines, a height of 32 gives 47 / 16 = 2 and 33 gives
    // 48 / 16 = 3.
    return (rect.bottom + line - 1) / line;
}

}  // namespace

int lineHeightOf(HWND window, HFONT font) {
    HDC dc = GetDC(window);
    HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    if (previous != nullptr) {
        SelectObject(dc, previous);
    }
    ReleaseDC(window, dc);
    // At least 1, because linesAt divides by it and the metrics stay zero when the call fails.
    return std::max<int>(metrics.tmHeight + metrics.tmExternalLeading, 1);
}

long widthForTheNotes(HWND dialog, HWND note, const RECT& window, long width,
                      const std::vector<std::wstring>& notes) {
    // The margin must equal the one layOut leaves on either side of the note, or the width
    // measured here is wrong.
    RECT units{7, 0, 0, 0};
    MapDialogRect(dialog, &units);
    RECT client{};
    GetClientRect(dialog, &client);
    const int frame = (window.right - window.left) - client.right;
    auto fits = [&](long windowWidth) {
        int noteWidth = static_cast<int>(windowWidth) - frame - 2 * units.left;
        for (const std::wstring& text : notes) {
            if (linesAt(note, text, noteWidth) > kNoteLines) {
                return false;
            }
        }
        return true;
    };
    // The limit ends the search when a note fits at no width, so the result may still be too
    // narrow. A window 400 wide is tried in steps of 8 up to 1600.
    while (!fits(width) && width < 4 * (window.right - window.left)) {
        width += 8;
    }
    return width;
}

void centreOnOwner(HWND dialog, const RECT& rect) {
    RECT around{};
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner == nullptr || !GetWindowRect(owner, &around)) {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromRect(&around, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    long width = rect.right - rect.left;
    long height = rect.bottom - rect.top;
    long left = (around.left + around.right - width) / 2;
    long top = (around.top + around.bottom - height) / 2;
    // The lower bound comes last, so a dialog wider than the work area keeps its left edge in
    // view: for 0 to 800 and a width of 1000, min gives at most -200 and max returns 0.
    left = std::max(work.left, std::min(left, work.right - width));
    top = std::max(work.top, std::min(top, work.bottom - height));
    SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void layOut(HWND dialog, HWND filter, HWND list, HWND note) {
    RECT units{7, 4, 50, 14};  // margin, gap, button width, line height, in dialog units
    // Left and right scale with the font's width, top and bottom with its height, so a measure's
    // place in the rectangle matters.
    MapDialogRect(dialog, &units);
    const int margin = units.left, gap = units.top, buttonWidth = units.right,
              lineHeight = units.bottom;
    RECT client{};
    GetClientRect(dialog, &client);
    const int width = client.right, height = client.bottom;

    HWND label = GetDlgItem(dialog, IDC_PICKER_FILTER_LABEL);
    HWND choose = GetDlgItem(dialog, IDOK);
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    RECT labelRect{};
    GetWindowRect(label, &labelRect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&labelRect), 2);

    const int filterLeft = labelRect.right + gap / 2;
    const int buttonTop = height - margin - lineHeight;
    const int noteHeight = kNoteLines * lineHeightOf(note, fontOf(note));
    const int noteTop = buttonTop - gap - noteHeight;
    const int listTop = margin + lineHeight + gap;
    const int cancelLeft = width - margin - buttonWidth;
    const int chooseLeft = cancelLeft - gap - buttonWidth;

    HDWP moves = BeginDeferWindowPos(5);
    auto place = [&moves](HWND control, int left, int top, int w, int h) {
        // Each call may return a new handle, which must replace the last; after a null the
        // remaining moves are skipped. A small window makes some sizes negative, hence the floor
        // of 0.
        if (moves != nullptr) {
            moves = DeferWindowPos(moves, control, nullptr, left, top, std::max(w, 0),
                                   std::max(h, 0), SWP_NOZORDER | SWP_NOACTIVATE);
        }
    };
    place(label, labelRect.left, margin + (lineHeight - (labelRect.bottom - labelRect.top)) / 2,
          labelRect.right - labelRect.left, labelRect.bottom - labelRect.top);
    place(filter, filterLeft, margin, width - margin - filterLeft, lineHeight);
    place(list, margin, listTop, width - 2 * margin, noteTop - gap - listTop);
    place(note, margin, noteTop, width - 2 * margin, noteHeight);
    place(choose, chooseLeft, buttonTop, buttonWidth, lineHeight);
    place(cancel, cancelLeft, buttonTop, buttonWidth, lineHeight);
    if (moves != nullptr) {
        EndDeferWindowPos(moves);
    }
    InvalidateRect(dialog, nullptr, TRUE);
}

}  // namespace qam::picker
