// The picker's Windows front end: a modal dialog with a filter over the list of texts. Its
// template is a resource script (dialogFrontEnd.rc, compiled with windres), so the layout
// of a first opening is read in one place; the code here only moves the controls when the
// dialog is resized. The filter, its matching and the selection are the picker's list, the
// same as the terminal front end's.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogResources.h"
#include "dialogText.h"
#include "pickerList.h"
#include "qamPicker.h"

namespace qam::picker {
namespace {

// Where the user last left the dialog, for the next opening of the same front end.
struct Placement {
    bool known = false;
    RECT rect{};
};

HMODULE thisLibrary() {
    static const char anchor = 0;
    HMODULE module = nullptr;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&anchor), &module);
    return module;
}

// The note under the list when nothing is to be said: the keys, and the order Ctrl+R gives.
std::wstring hint(bool historyOrder) {
    return std::wstring(L"Type to filter. Enter chooses, Del removes, Ctrl+_ undoes, Ctrl+R ") +
           (historyOrder ? L"ranks the matches" : L"keeps history order") + L", Esc cancels.";
}

// The longest notes the dialog may show, which its minimum size leaves room for.
std::vector<std::wstring> longestNotes(int codePage) {
    return {hint(false), hint(true), wide(tooLongToChoose(static_cast<std::size_t>(-1)) + "."),
            L"The filter has a character that code page " + std::to_wstring(codePage) + L" lacks."};
}

// Lines of text the note has room for, above the buttons.
constexpr int kNoteLines = 2;

class PickerDialog {
  public:
    PickerDialog(const std::vector<std::string>& texts, int codePage, Placement& placement)
        : mTexts(texts), mCodePage(codePage), mPlacement(placement), mList(texts, codePage) {
        mShownTexts.reserve(texts.size());
        for (const std::string& text : texts) {
            mShownTexts.push_back(toWide(text, codePage));
        }
    }
    ~PickerDialog() {
        if (mFont != nullptr) {
            DeleteObject(mFont);
        }
    }
    PickerDialog(const PickerDialog&) = delete;
    PickerDialog& operator=(const PickerDialog&) = delete;

    // Shows the dialog until the user chooses or cancels.
    Answer run(HWND parent) {
        // The stand-in host's main window is no window at all; a dialog owned by it would not
        // open, so such a parent leaves the dialog without an owner.
        HWND owner = IsWindow(parent) ? parent : nullptr;
        INT_PTR result = DialogBoxParamW(thisLibrary(), MAKEINTRESOURCEW(IDD_PICKER), owner,
                                         &PickerDialog::dialogProc, reinterpret_cast<LPARAM>(this));
        if (result != 1 || !mChosen) {
            return Answer{0, false, {}, mList.removed()};
        }
        return Answer{1, true, mTexts[*mChosen], mList.removed()};
    }

  private:
    static INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            auto* self = reinterpret_cast<PickerDialog*>(lParam);
            self->initialize(dialog);
            return FALSE;  // the focus is already in the filter
        }
        if (message == WM_MEASUREITEM) {
            // Sent while the list is made, before WM_INITDIALOG: rows as high as the font's.
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
            item->itemHeight = static_cast<UINT>(lineHeightOf(dialog, font));
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        auto* self = reinterpret_cast<PickerDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
        return self != nullptr ? self->handle(message, wParam, lParam) : FALSE;
    }

    // The filter keeps the focus while the arrow and page keys move the selection in the list.
    static LRESULT CALLBACK filterProc(HWND filter, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<PickerDialog*>(GetWindowLongPtrW(filter, GWLP_USERDATA));
        if (message == WM_KEYDOWN) {
            long page = static_cast<long>(self->visibleRows());
            bool control = GetKeyState(VK_CONTROL) < 0;
            switch (wParam) {
                case VK_UP:
                    self->move(-1);
                    return 0;
                case VK_DOWN:
                    self->move(1);
                    return 0;
                case VK_PRIOR:
                    self->move(-page);
                    return 0;
                case VK_NEXT:
                    self->move(page);
                    return 0;
                case VK_DELETE:
                    // As in the terminal picker, Delete edits the filter while there is a
                    // character after the caret, and else takes the selected text out of the
                    // history.
                    if (!self->caretAtEndOfFilter()) {
                        break;
                    }
                    self->removeSelected();
                    return 0;
                case VK_HOME:
                case VK_END:
                    // Home and End belong to the filter's own line; with Ctrl they go to the
                    // first or last text.
                    if (control) {
                        wParam == VK_HOME ? self->mList.moveToFirst() : self->mList.moveToLast();
                        self->showSelection();
                        return 0;
                    }
                    break;
                default:
                    break;
            }
        }
        if (message == WM_CHAR && self->controlCharacter(static_cast<wchar_t>(wParam))) {
            return 0;
        }
        return CallWindowProcW(self->mFilterDefault, filter, message, wParam, lParam);
    }

    // The terminal picker's control keys, which an edit box would only beep at or type as a
    // box: false for a character the filter takes as typed.
    bool controlCharacter(wchar_t character) {
        switch (character) {
            case 0x0E:  // Ctrl+N
            case 0x0A:  // Ctrl+J, or Ctrl+Enter
                move(1);
                return true;
            case 0x10:  // Ctrl+P
            case 0x0B:  // Ctrl+K
                move(-1);
                return true;
            case 0x17:  // Ctrl+W
            case 0x7F:  // Ctrl+Backspace
                eraseWordBeforeCaret();
                return true;
            case 0x15:  // Ctrl+U
                SendMessageW(mFilter, EM_SETSEL, 0, -1);
                SendMessageW(mFilter, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
                return true;
            case 0x04:  // Ctrl+D, as Delete
                if (caretAtEndOfFilter()) {
                    removeSelected();
                } else {
                    DWORD start = 0;
                    SendMessageW(mFilter, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
                    SendMessageW(mFilter, EM_SETSEL, start, start + 1);
                    SendMessageW(mFilter, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
                }
                return true;
            case 0x1F:  // Ctrl+_, Readline's undo: the last removal is undone
                undoRemoval();
                return true;
            case 0x12:  // Ctrl+R: the history's order, or the best matches first
                mList.setHistoryOrder(!mList.historyOrder());
                mFilterNote = hint(mList.historyOrder());
                fillList();
                showFilterNote();
                return true;
            case 0x07:  // Ctrl+G, as Esc
                EndDialog(mDialog, 0);
                return true;
            default:
                return false;
        }
    }

    // Whether nothing of the filter is selected and nothing follows the caret.
    bool caretAtEndOfFilter() const {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(mFilter, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return start == end && end >= static_cast<DWORD>(GetWindowTextLengthW(mFilter));
    }

    // Keys typed while the list has the focus go to the filter, as they would in the
    // terminal picker, rather than jumping to a text by its first letter.
    static LRESULT CALLBACK listProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<PickerDialog*>(GetWindowLongPtrW(list, GWLP_USERDATA));
        if (message == WM_CHAR || (message == WM_KEYDOWN && wParam == VK_DELETE)) {
            SetFocus(self->mFilter);
            return SendMessageW(self->mFilter, message, wParam, lParam);
        }
        return CallWindowProcW(self->mListDefault, list, message, wParam, lParam);
    }

    // Erases the selection of the filter, or else back to the start of the word before the
    // caret and the spaces after it.
    void eraseWordBeforeCaret() {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(mFilter, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        if (start == end) {
            std::wstring text = windowText(mFilter);
            while (start > 0 && text[start - 1] == L' ') {
                --start;
            }
            while (start > 0 && text[start - 1] != L' ') {
                --start;
            }
        }
        SendMessageW(mFilter, EM_SETSEL, start, end);
        SendMessageW(mFilter, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
    }

    INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case WM_COMMAND:
                return command(LOWORD(wParam), HIWORD(wParam));
            case WM_SIZE:
                layOut();
                return TRUE;
            case WM_DRAWITEM:
                drawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
                return TRUE;
            case WM_GETMINMAXINFO: {
                auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
                limits->ptMinTrackSize.x = mMinimum.cx;
                limits->ptMinTrackSize.y = mMinimum.cy;
                return TRUE;
            }
            case WM_DESTROY:
                if (!IsIconic(mDialog) && !IsZoomed(mDialog)) {
                    mPlacement.known = GetWindowRect(mDialog, &mPlacement.rect) != FALSE;
                }
                SetWindowLongPtrW(mFilter, GWLP_WNDPROC,
                                  reinterpret_cast<LONG_PTR>(mFilterDefault));
                SetWindowLongPtrW(mListBox, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mListDefault));
                return FALSE;
            default:
                return FALSE;
        }
    }

    INT_PTR command(int control, int notification) {
        switch (control) {
            case IDOK:  // Enter, or the Choose button
                choose();
                return TRUE;
            case IDCANCEL:  // Esc, or the close box
                EndDialog(mDialog, 0);
                return TRUE;
            case IDC_PICKER_FILTER:
                if (notification == EN_CHANGE) {
                    applyFilter();
                }
                return TRUE;
            case IDC_PICKER_LIST:
                if (notification == LBN_SELCHANGE) {
                    selectRowOfListBox();
                } else if (notification == LBN_DBLCLK) {
                    selectRowOfListBox();
                    choose();
                }
                return TRUE;
            default:
                return FALSE;
        }
    }

    void initialize(HWND dialog) {
        mDialog = dialog;
        mFilter = GetDlgItem(dialog, IDC_PICKER_FILTER);
        mListBox = GetDlgItem(dialog, IDC_PICKER_LIST);
        mNote = GetDlgItem(dialog, IDC_PICKER_NOTE);
        mFont = fontForTexts(dialog, mCodePage, mShownTexts);
        if (mFont != nullptr) {
            SendMessageW(mFilter, WM_SETFONT, reinterpret_cast<WPARAM>(mFont), FALSE);
            SendMessageW(mListBox, WM_SETFONT, reinterpret_cast<WPARAM>(mFont), FALSE);
            SendMessageW(mListBox, LB_SETITEMHEIGHT, 0, lineHeightOf(mListBox, mFont));
        }

        RECT first{};
        GetWindowRect(dialog, &first);
        mMinimum = SIZE{(first.right - first.left) * 2 / 3, (first.bottom - first.top) * 2 / 3};
        widenForTheNotes(first);
        if (mPlacement.known) {
            const RECT& rect = mPlacement.rect;
            SetWindowPos(dialog, nullptr, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            centreOnOwner(first);
        }

        SetWindowLongPtrW(mFilter, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        mFilterDefault = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            mFilter, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PickerDialog::filterProc)));
        SetWindowLongPtrW(mListBox, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        mListDefault = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            mListBox, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PickerDialog::listProc)));
        SetWindowTextW(mNote, mFilterNote.c_str());
        fillList();
        layOut();
        SetFocus(mFilter);
    }

    static int lineHeightOf(HWND window, HFONT font) {
        HDC dc = GetDC(window);
        HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        if (previous != nullptr) {
            SelectObject(dc, previous);
        }
        ReleaseDC(window, dc);
        return std::max<int>(metrics.tmHeight + metrics.tmExternalLeading, 1);
    }

    // The note's room: its lines of the note's font.
    int noteLinesHeight() const {
        auto font = reinterpret_cast<HFONT>(SendMessageW(mNote, WM_GETFONT, 0, 0));
        return kNoteLines * lineHeightOf(mNote, font);
    }

    // The lines the text takes in the note's font when the note is `width` pixels wide.
    int noteLinesAt(const std::wstring& text, int width) const {
        auto font = reinterpret_cast<HFONT>(SendMessageW(mNote, WM_GETFONT, 0, 0));
        HDC dc = GetDC(mNote);
        HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
        RECT rect{0, 0, width, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        if (previous != nullptr) {
            SelectObject(dc, previous);
        }
        ReleaseDC(mNote, dc);
        int line = lineHeightOf(mNote, font);
        return (rect.bottom + line - 1) / line;
    }

    // Makes the minimum width one at which every note the dialog may show fits its lines,
    // so that none is ever cut.
    void widenForTheNotes(const RECT& window) {
        RECT units{7, 0, 0, 0};
        MapDialogRect(mDialog, &units);
        RECT client{};
        GetClientRect(mDialog, &client);
        const int frame = (window.right - window.left) - client.right;
        const std::vector<std::wstring> notes = longestNotes(mCodePage);
        auto fits = [&](long windowWidth) {
            int noteWidth = static_cast<int>(windowWidth) - frame - 2 * units.left;
            for (const std::wstring& note : notes) {
                if (noteLinesAt(note, noteWidth) > kNoteLines) {
                    return false;
                }
            }
            return true;
        };
        while (!fits(mMinimum.cx) && mMinimum.cx < 4 * (window.right - window.left)) {
            mMinimum.cx += 8;
        }
    }

    void centreOnOwner(const RECT& dialog) {
        RECT around{};
        HWND owner = GetWindow(mDialog, GW_OWNER);
        if (owner == nullptr || !GetWindowRect(owner, &around)) {
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
        }
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromRect(&around, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& work = monitor.rcWork;
        long width = dialog.right - dialog.left;
        long height = dialog.bottom - dialog.top;
        long left = (around.left + around.right - width) / 2;
        long top = (around.top + around.bottom - height) / 2;
        left = std::max(work.left, std::min(left, work.right - width));
        top = std::max(work.top, std::min(top, work.bottom - height));
        SetWindowPos(mDialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Moves the controls to the dialog's size: the filter across the top, the list filling
    // the middle, the note and the buttons along the bottom.
    void layOut() {
        if (mListBox == nullptr) {
            return;
        }
        RECT units{7, 4, 50, 14};  // margin, gap, button width, line height, in dialog units
        MapDialogRect(mDialog, &units);
        const int margin = units.left, gap = units.top, buttonWidth = units.right,
                  lineHeight = units.bottom;
        RECT client{};
        GetClientRect(mDialog, &client);
        const int width = client.right, height = client.bottom;

        HWND label = GetDlgItem(mDialog, IDC_PICKER_FILTER_LABEL);
        HWND choose = GetDlgItem(mDialog, IDOK);
        HWND cancel = GetDlgItem(mDialog, IDCANCEL);
        RECT labelRect{};
        GetWindowRect(label, &labelRect);
        MapWindowPoints(nullptr, mDialog, reinterpret_cast<POINT*>(&labelRect), 2);

        const int filterLeft = labelRect.right + gap / 2;
        const int buttonTop = height - margin - lineHeight;
        const int noteHeight = noteLinesHeight();
        const int noteTop = buttonTop - gap - noteHeight;
        const int listTop = margin + lineHeight + gap;
        const int cancelLeft = width - margin - buttonWidth;
        const int chooseLeft = cancelLeft - gap - buttonWidth;

        HDWP moves = BeginDeferWindowPos(5);
        auto place = [&moves](HWND control, int left, int top, int w, int h) {
            if (moves != nullptr) {
                moves = DeferWindowPos(moves, control, nullptr, left, top, std::max(w, 0),
                                       std::max(h, 0), SWP_NOZORDER | SWP_NOACTIVATE);
            }
        };
        place(label, labelRect.left, margin + (lineHeight - (labelRect.bottom - labelRect.top)) / 2,
              labelRect.right - labelRect.left, labelRect.bottom - labelRect.top);
        place(mFilter, filterLeft, margin, width - margin - filterLeft, lineHeight);
        place(mListBox, margin, listTop, width - 2 * margin, noteTop - gap - listTop);
        place(mNote, margin, noteTop, width - 2 * margin, noteHeight);
        place(choose, chooseLeft, buttonTop, buttonWidth, lineHeight);
        place(cancel, cancelLeft, buttonTop, buttonWidth, lineHeight);
        if (moves != nullptr) {
            EndDeferWindowPos(moves);
        }
        InvalidateRect(mDialog, nullptr, TRUE);
    }

    void applyFilter() {
        std::wstring typed = windowText(mFilter);
        std::optional<std::string> pattern = toCodePage(typed, mCodePage);
        // A character the code page lacks occurs in no text, as in the terminal picker;
        // a zero byte, which no text holds, stands for it.
        mList.setFilter(pattern ? *pattern : std::string("\0", 1));
        mFilterNote = pattern ? hint(mList.historyOrder())
                              : L"The filter has a character that code page " +
                                    std::to_wstring(mCodePage) + L" lacks.";
        showFilterNote();
        fillList();
    }

    // Puts the texts that the filter shows into the list box, and the counts in the caption.
    void fillList() {
        SendMessageW(mListBox, WM_SETREDRAW, FALSE, 0);
        SendMessageW(mListBox, LB_RESETCONTENT, 0, 0);
        SendMessageW(mListBox, LB_INITSTORAGE, mList.shown().size(), 64 * sizeof(wchar_t));
        for (std::size_t index : mList.shown()) {
            SendMessageW(mListBox, LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(mShownTexts[index].c_str()));
        }
        SendMessageW(mListBox, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(mListBox, nullptr, TRUE);
        std::wstring caption = L"History (" + std::to_wstring(mList.shown().size()) + L" of " +
                               std::to_wstring(mList.total()) + L")";
        SetWindowTextW(mDialog, caption.c_str());
        showSelection();
    }

    void showSelection() {
        WPARAM row = mList.shown().empty() ? static_cast<WPARAM>(-1) : mList.selectedRow();
        SendMessageW(mListBox, LB_SETCURSEL, row, 0);
    }

    void move(long rows) {
        mList.moveBy(rows);
        showSelection();
        showFilterNote();
    }

    // The note on the filter in place of why a text was refused, which lasts only until the
    // selection or the filter changes.
    void showFilterNote() {
        if (windowText(mNote) != mFilterNote) {
            SetWindowTextW(mNote, mFilterNote.c_str());
        }
    }

    void removeSelected() {
        if (!mList.removeSelected()) {
            MessageBeep(MB_ICONWARNING);
            return;
        }
        fillList();
        showFilterNote();
    }

    void undoRemoval() {
        if (!mList.undoRemoval()) {
            MessageBeep(MB_ICONWARNING);
            return;
        }
        fillList();
        showFilterNote();
    }

    // A row of the list in one line, ended with an ellipsis when it is wider than the list.
    void drawRow(const DRAWITEMSTRUCT& item) {
        if (item.itemID == static_cast<UINT>(-1)) {
            return;
        }
        bool selected = (item.itemState & ODS_SELECTED) != 0;
        HDC dc = item.hDC;
        FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        std::size_t row = item.itemID;
        if (row < mList.shown().size()) {
            RECT text = item.rcItem;
            text.left += 2;
            const std::wstring& shown = mShownTexts[mList.shown()[row]];
            DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &text,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        if ((item.itemState & ODS_FOCUS) != 0) {
            DrawFocusRect(dc, &item.rcItem);
        }
    }

    void selectRowOfListBox() {
        LRESULT row = SendMessageW(mListBox, LB_GETCURSEL, 0, 0);
        if (row != LB_ERR) {
            mList.moveToFirst();
            mList.moveBy(static_cast<long>(row));
            showFilterNote();
        }
    }

    std::size_t visibleRows() const {
        RECT client{};
        GetClientRect(mListBox, &client);
        LRESULT rowHeight = SendMessageW(mListBox, LB_GETITEMHEIGHT, 0, 0);
        if (rowHeight <= 0) {
            return 1;
        }
        return std::max<std::size_t>(static_cast<std::size_t>(client.bottom / rowHeight), 1);
    }

    // Ends the dialog with the selected text, unless nothing is shown or the text is longer
    // than the choice buffer takes; then the note says why and the dialog stays open.
    void choose() {
        const std::string* text = mList.selectedText();
        if (text == nullptr) {
            refuse(L"No text matches the filter.");
            return;
        }
        if (!choosable(*text)) {
            refuse(wide(tooLongToChoose(text->size()) + "."));
            return;
        }
        mChosen = mList.shown()[mList.selectedRow()];
        EndDialog(mDialog, 1);
    }

    void refuse(const std::wstring& why) {
        SetWindowTextW(mNote, why.c_str());
        MessageBeep(MB_ICONWARNING);
        SetFocus(mFilter);
    }

    const std::vector<std::string>& mTexts;
    int mCodePage;
    Placement& mPlacement;
    PickerList mList;
    std::vector<std::wstring> mShownTexts;  // each text as the dialog shows it
    std::wstring mFilterNote = hint(false);
    HWND mDialog = nullptr;
    HWND mFilter = nullptr;
    HWND mListBox = nullptr;
    HWND mNote = nullptr;
    WNDPROC mFilterDefault = nullptr;
    WNDPROC mListDefault = nullptr;
    HFONT mFont = nullptr;
    SIZE mMinimum{};
    std::optional<std::size_t> mChosen;  // index into the texts
};

}  // namespace

FrontEnd dialog_front_end(int codePage) {
    auto placement = std::make_shared<Placement>();
    return [codePage, placement](const Request& request) {
        // The dialog keeps its own copy of the texts, for as long as it is open.
        const std::vector<std::string> texts = request.texts();
        PickerDialog dialog(texts, codePage, *placement);
        return dialog.run(request.parent);
    };
}

}  // namespace qam::picker
