// Opens the picker dialog over a host window with a history as a user leaves it, for
// scripts/windows-picker-screenshot.sh: once the dialog shows a filter typed and a text
// selected it prints "ready", and on a line of standard input (or its end) it cancels;
// with --close it cancels at once. It uses the library as a real host does, with the front
// end a fresh process has, and so fails when that front end shows no dialog.
#include <afxcoll.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "QamAppDlg.h"
#include "dialogDriver.h"

namespace {

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    const bool closeAtOnce = argc > 1 && std::string(argv[1]) == "--close";
    // The most recent first, in code page 949 as the module keeps them.
    const std::vector<std::string> history = {
        "ZOOM",
        codePageText("(command \"_.LAYER\" \"_S\" \"\xEB\xB2\xBD\xEC\xB2\xB4\" \"\")"),
        codePageText("(princ \"\\n\xEB\x8F\x84\xEB\xA9\xB4 \xEC\xA0\x95\xEB\xA6\xAC "
                     "\xEC\x99\x84\xEB\xA3\x8C\")"),
        "OFFSET",
        "(setq radius 25.0)",
        "CIRCLE",
        "(command \"_.CIRCLE\" '(0 0) radius)",
        "TRIM",
        "(setq pts (list '(0 0) '(100 0) '(100 50)))",
        "PLINE",
        "(load \"zuv_tools.lsp\")",
        "LINE",
        "DIMLINEAR",
        codePageText("(setq \xEB\xA0\x88\xEC\x9D\xB4\xEC\x96\xB4 \"\xEC\xB9\x98\xEC\x88\x98\")"),
        "(strcat \"Torvel\" \" \" \"demo\")",
    };
    CStringList list;
    for (const std::string& text : history) {
        list.AddTail(text.c_str());
    }

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = hostProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TorvelShowcaseHost";
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    RegisterClassW(&windowClass);
    HWND host = CreateWindowExW(0, L"TorvelShowcaseHost", L"CAD host", WS_OVERLAPPEDWINDOW, 0, 0,
                                960, 600, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(host, SW_SHOW);
    UpdateWindow(host);

    MessageSync sync;
    const DWORD thread = GetCurrentThreadId();
    bool opened = false;
    std::thread driver([&] {
        DialogDriver dialog(thread, sync);
        opened = dialog.window() != nullptr;
        if (!opened) {
            std::fputs("no dialog opened\n", stderr);
            return;
        }
        dialog.type(L"(");
        dialog.press(VK_DOWN);
        dialog.press(VK_DOWN);
        sync.flush();
        std::puts("ready");
        std::fflush(stdout);
        char line[16];
        if (!closeAtOnce) {
            std::fgets(line, sizeof line, stdin);
        }
        dialog.pressToEnd(VK_ESCAPE);
    });
    char choice[1024];
    int result = QamDlgAppTorvel(host, &list, choice);
    driver.join();
    DestroyWindow(host);
    return opened && result == 0 ? 0 : 1;
}
