/*
 * Shows a centred, topmost countdown window whose label is redrawn from CountdownText on a 250 ms
 * timer, and reports a cancel through CancelCountdown. ShowCountdownWindow builds the window on
 * first need and reuses it while it exists. Countdown and CountdownLabel are shared file state:
 * WM_DESTROY clears both, so the next show builds a fresh window. The button and the close box
 * both cancel; neither destroys the window here.
 */
#include "app/win32/countdown_window.h"

#include "app/core/day_end.h"
#include "platform/win32/utf16.h"

namespace {

constexpr wchar_t CountdownClassName[] = L"QuilletCountdownWindow";
constexpr int CancelButtonId = 1;
constexpr UINT_PTR RefreshTimerId = 1;
constexpr int RefreshMs = 250;

// Null while no window exists; ShowCountdownWindow tests it to decide between building and
// reusing.
HWND Countdown = nullptr;
HWND CountdownLabel = nullptr;
// Created once and never deleted, so every later window reuses the same font.
HFONT CountdownFont = nullptr;

using platform::win32::Widen;

void RefreshText() {
    // Skipped when no label exists, so a stray timer tick after destruction does nothing.
    if (CountdownLabel) SetWindowTextW(CountdownLabel, Widen(CountdownText()).c_str());
}

LRESULT CALLBACK CountdownProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            RefreshText();
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == CancelButtonId && HIWORD(wParam) == BN_CLICKED) CancelCountdown();
            return 0;
        case WM_CLOSE:  // closing the window is a cancel too
            CancelCountdown();
            return 0;
        case WM_CTLCOLORSTATIC:
            // Gives the static label the same background as the window's class brush.
            SetBkColor(HDC(wParam), GetSysColor(COLOR_BTNFACE));
            return LRESULT(GetSysColorBrush(COLOR_BTNFACE));
        case WM_DESTROY:
            KillTimer(window, RefreshTimerId);
            Countdown = nullptr;
            CountdownLabel = nullptr;
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND MakeWindow(HINSTANCE instance) {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = CountdownProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    // System colour brushes are given as the colour index plus one.
    windowClass.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = CountdownClassName;
    RegisterClassExW(&windowClass);  // fails harmlessly when registered before

    const int width = 300, height = 130;
    // Centred on the primary screen; on a 1920-wide screen, x = (1920 - 300) / 2 = 810.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    HWND window = CreateWindowExW(WS_EX_TOPMOST, CountdownClassName, Widen(CountdownCaption).c_str(),
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y, width, height, nullptr, nullptr, instance,
                                  nullptr);
    if (!window) return nullptr;
    if (!CountdownFont) {
        LOGFONTW font = {};
        font.lfHeight = -12;
        lstrcpynW(font.lfFaceName, L"宋体", LF_FACESIZE);
        CountdownFont = CreateFontIndirectW(&font);
    }
    RECT client;
    GetClientRect(window, &client);
    // The label spans the client width less 10 px on each side.
    CountdownLabel = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_CENTER, 10, 16,
                                     client.right - 20, 20, window, nullptr, instance, nullptr);
    HWND cancel = CreateWindowExW(0, L"BUTTON", Widen(CountdownCancelCaption).c_str(),
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, (client.right - 90) / 2, 50, 90,
                                  26, window, HMENU(INT_PTR(CancelButtonId)), instance, nullptr);
    SendMessageW(CountdownLabel, WM_SETFONT, WPARAM(CountdownFont), TRUE);
    SendMessageW(cancel, WM_SETFONT, WPARAM(CountdownFont), TRUE);
    // The timer is killed in WM_DESTROY.
    SetTimer(window, RefreshTimerId, RefreshMs, nullptr);
    return window;
}

}  // namespace

void ShowCountdownWindow(HINSTANCE instance, bool shown) {
    if (!shown) {
        // Destruction runs WM_DESTROY, which clears Countdown and the label.
        if (Countdown) DestroyWindow(Countdown);
        return;
    }
    if (!Countdown) Countdown = MakeWindow(instance);
    if (!Countdown) return;
    // Filled before showing, so the window never appears blank while it waits for the first tick.
    RefreshText();
    ShowWindow(Countdown, SW_SHOW);
    SetForegroundWindow(Countdown);
}
