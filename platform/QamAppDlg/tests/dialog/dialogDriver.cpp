/*
 * Operates a modal dialog from a second thread while the calling thread shows it. The driver looks
 * for the dialog among that thread's windows, sends messages where it needs the result at once,
 * and posts those that may end the dialog. A message-only window on the showing thread tells it
 * when earlier posted messages have been handled. whileDriven() joins these parts and cancels a
 * dialog left open, and the text helpers convert between UTF-8, the code page and wide characters.
 */
#include "dialogDriver.h"

#include <gtest/gtest.h>

#include <thread>

#include "dialogResources.h"

namespace {

constexpr UINT kSyncMessage = WM_APP + 1;
constexpr wchar_t kSyncClass[] = L"TorvelTestMessageSync";

// Runs on the thread that created the window, once its message loop gets to the message; lParam
// carries the event to set.
LRESULT CALLBACK syncProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kSyncMessage) {
        SetEvent(reinterpret_cast<HANDLE>(lParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

struct Found {
    HWND dialog = nullptr;
};

BOOL CALLBACK findDialog(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    // "#32770" is the system's class for dialog boxes. A dialog not yet visible is passed over,
    // and the caller's next round finds it.
    if (std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
        reinterpret_cast<Found*>(found)->dialog = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) {
            return true;
        }
        if (GetTickCount64() >= deadline) {
            // One more check at the deadline, so that a change during the last sleep still counts.
            return condition();
        }
        Sleep(2);
    }
}

std::wstring windowText(HWND window) {
    int length = static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    // The length leaves out the terminator, which WM_GETTEXT writes too: "abc" needs 4 characters,
    // and the result is cut back to the 3 copied.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    length = static_cast<int>(
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

MessageSync::MessageSync() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = syncProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kSyncClass;
    RegisterClassW(&windowClass);  // fails harmlessly once registered
    // The window belongs to the thread that builds this object, so that must be the thread showing
    // the dialog, and the same thread must destroy it.
    mWindow = CreateWindowExW(0, kSyncClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    mHandled = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

MessageSync::~MessageSync() {
    DestroyWindow(mWindow);
    CloseHandle(mHandled);
}

bool MessageSync::flush() const {
    // Clears a signal that came late, after an earlier flush had timed out.
    ResetEvent(mHandled);
    if (!PostMessageW(mWindow, kSyncMessage, 0, reinterpret_cast<LPARAM>(mHandled))) {
        return false;
    }
    // Posted messages are taken in order, so the event is set only after those this thread posted
    // earlier to the same thread were taken from the queue.
    return WaitForSingleObject(mHandled, kDialogWaitMs) == WAIT_OBJECT_0;
}

DialogDriver::DialogDriver(DWORD thread, const MessageSync& sync) : mThread(thread), mSync(sync) {
    Found found;
    waitUntil([&] {
        EnumThreadWindows(thread, findDialog, reinterpret_cast<LPARAM>(&found));
        return found.dialog != nullptr;
    });
    // Stays null when no dialog appeared in time; whileDriven() checks for this before driving.
    mDialog = found.dialog;
}

HWND DialogDriver::filter() const {
    return control(IDC_PICKER_FILTER);
}

HWND DialogDriver::list() const {
    return control(IDC_PICKER_LIST);
}

void DialogDriver::type(const std::wstring& text) const {
    for (wchar_t character : text) {
        // Sent, not posted: each character has been handled when the call returns, so no flush is
        // needed.
        SendMessageW(filter(), WM_CHAR, character, 1);
    }
}

bool DialogDriver::press(UINT key) const {
    // For keys that leave the dialog open. Once it has ended, nothing may be dispatching messages,
    // and the flush could wait until its timeout; pressToEnd() does not wait.
    pressToEnd(key);
    return mSync.flush();
}

void DialogDriver::pressToEnd(UINT key) const {
    UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    // The low bits hold a repeat count of 1 and the scan code starts at bit 16: scan code 0x1C
    // gives 0x001C0001. The release adds bits 30 and 31, giving 0xC01C0001.
    LPARAM down = 1 | static_cast<LPARAM>(scan << 16);
    PostMessageW(filter(), WM_KEYDOWN, key, down);
    PostMessageW(filter(), WM_KEYUP, key, down | static_cast<LPARAM>(0xC0000000u));
}

void DialogDriver::doubleClickRow(int row) const {
    RECT rect{};
    SendMessageW(list(), LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
    // The middle of the row in the list's client coordinates: a row from (0, 32) to (100, 48) is
    // hit at (50, 40).
    LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    // The full order Windows gives for a double click; the second press arrives as the
    // double-click message.
    PostMessageW(list(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(list(), WM_LBUTTONUP, 0, at);
    PostMessageW(list(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(list(), WM_LBUTTONUP, 0, at);
}

void DialogDriver::clickCloseBox() const {
    PostMessageW(mDialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void DialogDriver::clickButton(int id) const {
    // Posted, so the driver does not wait inside a click that may end the dialog.
    PostMessageW(control(id), BM_CLICK, 0, 0);
}

std::vector<std::wstring> DialogDriver::rows() const {
    std::vector<std::wstring> result;
    LRESULT count = SendMessageW(list(), LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        LRESULT length = SendMessageW(list(), LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        SendMessageW(list(), LB_GETTEXT, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        result.push_back(text);
    }
    return result;
}

int DialogDriver::selectedRow() const {
    // LB_ERR, which is -1, when no row is selected.
    return static_cast<int>(SendMessageW(list(), LB_GETCURSEL, 0, 0));
}

int DialogDriver::visibleRows() const {
    RECT client{};
    GetClientRect(list(), &client);
    int height = static_cast<int>(SendMessageW(list(), LB_GETITEMHEIGHT, 0, 0));
    // Counts whole rows: a client height of 100 with rows of 16 gives 6.
    return height > 0 ? client.bottom / height : 0;
}

std::wstring DialogDriver::note() const {
    return windowText(control(IDC_PICKER_NOTE));
}

std::wstring DialogDriver::caption() const {
    return windowText(mDialog);
}

HWND DialogDriver::focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // GetFocus would answer for the driver's own thread, so the dialog's thread is asked by its
    // id; the call needs cbSize set.
    return GetGUIThreadInfo(mThread, &info) ? info.hwndFocus : nullptr;
}

bool DialogDriver::waitUntilClosed() const {
    return waitUntil([this] { return !IsWindow(mDialog); });
}

void whileDriven(const std::function<void()>& show,
                 const std::function<void(const DialogDriver&)>& drive) {
    MessageSync sync;
    const DWORD thread = GetCurrentThreadId();
    // Both flags are written by the driver thread and read here after join(), so they need no
    // lock.
    bool opened = false;
    bool closed = false;
    std::thread driver([&] {
        DialogDriver dialog(thread, sync);
        opened = dialog.window() != nullptr;
        if (!opened) {
            return;
        }
        drive(dialog);
        closed = dialog.waitUntilClosed();
        if (!closed) {
            // Without this, show() would not return from a dialog left open, and the test would
            // hang instead of failing.
            PostMessageW(dialog.window(), WM_COMMAND, IDCANCEL, 0);
        }
    });
    show();
    driver.join();
    // What the driver posted after the dialog ended (the key's release) is drained, so that
    // the next picker starts with an empty queue.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
    EXPECT_TRUE(opened) << "no dialog opened within " << kDialogWaitMs << " ms";
    // Holds also when no dialog opened, so that case is reported once.
    EXPECT_TRUE(!opened || closed) << "the dialog stayed open";
}

namespace {

std::wstring decoded(UINT codePage, const std::string& bytes) {
    int length = static_cast<int>(bytes.size());
    // The first call counts the characters and the second fills them in. The length is passed, so
    // no terminator is added; an empty text yields 0 and an empty result.
    int count = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, wide.data(), count);
    return wide;
}

}  // namespace

// Goes through wide characters: U+AC00 is three bytes in UTF-8 and two in code page 949. A
// character the code page lacks is replaced and fails the test without stopping it.
std::string codePageText(const std::string& utf8) {
    std::wstring wide = decoded(CP_UTF8, utf8);
    int count = static_cast<int>(wide.size());
    BOOL lossy = FALSE;
    int length = WideCharToMultiByte(kCodePage, 0, wide.data(), count, nullptr, 0, nullptr, &lossy);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(kCodePage, 0, wide.data(), count, bytes.data(), length, nullptr, &lossy);
    EXPECT_FALSE(lossy) << "code page 949 lacks a character of the text";
    return bytes;
}

std::wstring shown(const std::string& codePageText) {
    return decoded(kCodePage, codePageText);
}

std::wstring fromUtf8(const std::string& utf8) {
    return shown(codePageText(utf8));
}
