// Works the picker dialog from a second thread, as a user would with the keyboard and the
// mouse, while the thread that called the picker runs the dialog's modal loop. Every wait is
// for something the dialog does, bounded by a deadline.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// How long any wait for the dialog lasts before the test gives up on it.
inline constexpr DWORD kDialogWaitMs = 10000;

// A window on the picker's thread that the driver posts to after its keys: the thread takes
// posted messages in order, so once this one is handled, the keys before it are too.
class MessageSync {
  public:
    MessageSync();  // on the thread that will show the picker
    ~MessageSync();
    MessageSync(const MessageSync&) = delete;
    MessageSync& operator=(const MessageSync&) = delete;

    HWND window() const { return mWindow; }
    // Waits until that thread has handled everything posted to it before this call.
    bool flush() const;

  private:
    HWND mWindow = nullptr;
    HANDLE mHandled = nullptr;
};

class DialogDriver {
  public:
    // Waits for a visible dialog on the thread; a driver whose window() is null found none.
    DialogDriver(DWORD thread, const MessageSync& sync);

    HWND window() const { return mDialog; }
    HWND control(int id) const { return GetDlgItem(mDialog, id); }
    HWND filter() const;
    HWND list() const;

    // Types the text into the filter, a character at a time.
    void type(const std::wstring& text) const;
    // Presses a key in the filter as the keyboard does: through the dialog's message loop.
    // Returns once the dialog has handled it, or false when it did not in time.
    bool press(UINT key) const;
    // Presses a key that ends the dialog; returns without waiting.
    void pressToEnd(UINT key) const;
    void doubleClickRow(int row) const;
    void clickCloseBox() const;
    void clickButton(int id) const;

    std::vector<std::wstring> rows() const;
    int selectedRow() const;
    int visibleRows() const;
    std::wstring note() const;
    std::wstring caption() const;
    HWND focus() const;
    // Waits until the dialog window is gone.
    bool waitUntilClosed() const;

  private:
    DWORD mThread;
    const MessageSync& mSync;
    HWND mDialog = nullptr;
};

// Waits until the condition holds or the deadline passes; gives the condition's last value.
bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kDialogWaitMs);

std::wstring windowText(HWND window);

// Runs `show` on this thread while `drive` works the dialog it opens from another thread.
// A dialog that never opens, or that the drive leaves open, fails the test; one left open is
// cancelled so that the test ends.
void whileDriven(const std::function<void()>& show,
                 const std::function<void(const DialogDriver&)>& drive);

// Texts of the dialog tests, which are in code page 949.
inline constexpr int kCodePage = 949;
// The UTF-8 text in code page 949; fails the test when the code page lacks a character.
std::string codePageText(const std::string& utf8);
// A code page 949 text as the dialog shows it.
std::wstring shown(const std::string& codePageText);
// A UTF-8 text as the dialog shows it.
std::wstring fromUtf8(const std::string& utf8);
