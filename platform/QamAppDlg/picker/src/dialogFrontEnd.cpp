// The picker's Windows front end: a modal dialog with a filter over the list of texts. Its
// template is a resource script (dialogFrontEnd.rc, compiled with windres), so the layout
// of a first opening is read in one place; the code here only moves the controls when the
// dialog is resized (dialogLayout.cpp). The filter, its matching, the selection and the
// keys are the picker's core, the same as the terminal front end's.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogLayout.h"
#include "dialogResources.h"
#include "dialogText.h"
#include "filterLine.h"
#include "pickerKeys.h"
#include "pickerList.h"
#include "qamPicker.h"

namespace qam::picker {
namespace {

// The dialog that is open, for cancel_dialog on another thread; one at a time, since each is
// modal.
std::atomic<HWND> gOpenDialog{nullptr};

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

class PickerDialog {
  public:
    PickerDialog(std::vector<std::string> texts, std::string filter, int codePage,
                 Placement& placement)
        : mCodePage(codePage),
          mPlacement(placement),
          mList(std::move(texts), codePage),
          mStartFilter(toWide(filter, codePage)) {
        mShownTexts.reserve(mList.texts().size());
        for (const std::string& text : mList.texts()) {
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
            return Answer{std::nullopt, mList.removed()};
        }
        return Answer{mList.text(*mChosen), mList.removed()};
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

    // The filter keeps the focus while the keys of the picker's table work the list and the
    // filter; the edit box keeps the keys it has a meaning of its own for (the arrows and
    // Home and End at the caret, Shift with them, Backspace, Ctrl+A, Ctrl+C, Ctrl+Z, typing).
    static LRESULT CALLBACK filterProc(HWND filter, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<PickerDialog*>(GetWindowLongPtrW(filter, GWLP_USERDATA));
        std::optional<KeyPress> key;
        if (message == WM_KEYDOWN) {
            key = namedKey(wParam, GetKeyState(VK_CONTROL) < 0);
        } else if (message == WM_CHAR) {
            key = typedKey(static_cast<wchar_t>(wParam));
        } else if (message == WM_SYSCHAR) {
            // Alt and a key: the word keys of the table; the others stay the dialog's.
            key = KeyPress{KeyPress::kCharacter, false, static_cast<wchar_t>(wParam), true};
            if (commandFor(*key) == Command::kNone) {
                key.reset();
            }
        }
        if (key && self->apply(commandFor(*key))) {
            return 0;
        }
        return CallWindowProcW(self->mFilterDefault, filter, message, wParam, lParam);
    }

    // The keys the dialog reads as the picker's: the edit box and the dialog keep the others
    // (Enter and Esc are the dialog's buttons). Ctrl counts with Home and End alone.
    static std::optional<KeyPress> namedKey(WPARAM key, bool control) {
        switch (key) {
            case VK_UP:
                return KeyPress{KeyPress::kUp};
            case VK_DOWN:
                return KeyPress{KeyPress::kDown};
            case VK_PRIOR:
                return KeyPress{KeyPress::kPageUp};
            case VK_NEXT:
                return KeyPress{KeyPress::kPageDown};
            case VK_DELETE:
                return KeyPress{KeyPress::kDelete};
            case VK_HOME:
                return KeyPress{KeyPress::kHome, control};
            case VK_END:
                return KeyPress{KeyPress::kEnd, control};
            default:
                return std::nullopt;
        }
    }
    static std::optional<KeyPress> typedKey(wchar_t character) {
        if (character == L'\r' || character == 27) {
            return std::nullopt;  // the dialog's Enter and Esc
        }
        if (character == 0x08 || character == 0x01) {
            return std::nullopt;  // the edit box's Backspace and Ctrl+A
        }
        if (character == 0x7F) {
            return KeyPress{KeyPress::kBackspace, true};  // Ctrl+Backspace
        }
        return KeyPress{KeyPress::kCharacter, false, character};
    }

    // Has the filter line carry out the command of a key on the edit box's text and does
    // what it leaves to the dialog; false for a key the edit box keeps.
    bool apply(Command command) {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(mFilter, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        std::wstring before = windowText(mFilter);
        mLine.set(before, start, end);
        Outcome outcome = mLine.carryOut(command, visibleRows());
        switch (outcome.action) {
            case Outcome::kNothing:
                return command != Command::kNone;
            case Outcome::kInterrupt:  // the edit box's copy
            case Outcome::kSuspend:    // the edit box's undo
                return false;
            case Outcome::kEdited:
                showEdit(before);
                return true;
            case Outcome::kCursorMoved:
                SendMessageW(mFilter, EM_SETSEL, mLine.cursor(), mLine.cursor());
                return true;
            case Outcome::kRefused:
                MessageBeep(MB_ICONWARNING);
                return true;
            case Outcome::kMoveBy:
                move(outcome.rows);
                return true;
            case Outcome::kMoveToFirst:
                mList.moveToFirst();
                showSelection();
                return true;
            case Outcome::kMoveToLast:
                mList.moveToLast();
                showSelection();
                return true;
            case Outcome::kRemoveSelected:
                removeSelected();
                return true;
            case Outcome::kUndoRemoval:
                undoRemoval();
                return true;
            case Outcome::kSwitchOrder:
                mList.setHistoryOrder(!mList.historyOrder());
                mFilterNote = hint(mList.historyOrder());
                fillList();
                showFilterNote();
                return true;
            case Outcome::kChoose:
                choose();
                return true;
            case Outcome::kCancel:
                EndDialog(mDialog, 0);
                return true;
            case Outcome::kRepaint:
                RedrawWindow(mDialog, nullptr, nullptr,
                             RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
                return true;
        }
        return false;
    }

    // Puts the filter line's edit into the edit box as a replacement of the part that
    // changed, which the edit box's own undo then takes back, and the caret where the
    // filter line has it.
    void showEdit(const std::wstring& before) {
        const std::wstring& after = mLine.text();
        std::size_t head = 0;
        while (head < before.size() && head < after.size() && before[head] == after[head]) {
            ++head;
        }
        std::size_t tail = 0;
        while (tail < before.size() - head && tail < after.size() - head &&
               before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
            ++tail;
        }
        std::wstring inserted = after.substr(head, after.size() - head - tail);
        SendMessageW(mFilter, EM_SETSEL, head, before.size() - tail);
        SendMessageW(mFilter, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(inserted.c_str()));
        SendMessageW(mFilter, EM_SETSEL, mLine.cursor(), mLine.cursor());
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

    INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case WM_COMMAND:
                return command(LOWORD(wParam), HIWORD(wParam));
            case WM_SIZE:
                if (mListBox != nullptr) {
                    layOut(mDialog, mFilter, mListBox, mNote);
                }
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
                gOpenDialog.store(nullptr);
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
        gOpenDialog.store(dialog);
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
        // Wide enough that no note the dialog may show is ever cut.
        mMinimum.cx = widthForTheNotes(dialog, mNote, first, mMinimum.cx, longestNotes(mCodePage));
        if (mPlacement.known) {
            const RECT& rect = mPlacement.rect;
            SetWindowPos(dialog, nullptr, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            centreOnOwner(dialog, first);
        }

        SetWindowLongPtrW(mFilter, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        mFilterDefault = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            mFilter, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PickerDialog::filterProc)));
        SetWindowLongPtrW(mListBox, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        mListDefault = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            mListBox, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PickerDialog::listProc)));
        SetWindowTextW(mNote, mFilterNote.c_str());
        fillList();
        layOut(mDialog, mFilter, mListBox, mNote);
        SetFocus(mFilter);
        if (!mStartFilter.empty()) {
            // As if typed: the list follows it (EN_CHANGE) and the caret stands after it.
            SetWindowTextW(mFilter, mStartFilter.c_str());
            SendMessageW(mFilter, EM_SETSEL, mStartFilter.size(), mStartFilter.size());
            applyFilter();
        }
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

    int mCodePage;
    Placement& mPlacement;
    PickerList mList;
    FilterLine mLine;  // the edit box's text while a key of the table is carried out
    std::vector<std::wstring> mShownTexts;  // each text as the dialog shows it
    std::wstring mStartFilter;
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

void cancel_dialog() {
    if (HWND dialog = gOpenDialog.load(); dialog != nullptr) {
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
}

FrontEnd dialog_front_end(int codePage) {
    auto placement = std::make_shared<Placement>();
    return [codePage, placement](const Request& request) {
        // The dialog keeps its own copy of the texts, for as long as it is open.
        PickerDialog dialog(request.texts.copy(), request.filter, codePage, *placement);
        return dialog.run(request.parent);
    };
}

}  // namespace qam::picker
