// Real windows for the end-to-end programs. A test window paints its client area through a given
// procedure, on screen (WM_PAINT) and when asked to print itself (WM_PRINT, WM_PRINTCLIENT), so
// that both capture paths see the same pixels.
#pragma once

#include <windows.h>

#include <functional>

namespace winetest {

using ClientPainter = std::function<void(HDC dc)>;
using MessageObserver = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;

struct TestWindowSetup {
    const wchar_t* className = L"QuilletTestWindow";
    const wchar_t* title = L"";
    HWND parent = nullptr;  // a child window of it when set, else a framed top-level window
    int x = 0;
    int y = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    ClientPainter paint;      // may be empty: the client is then left as it is
    MessageObserver observe;  // may be empty; sees every message the window receives
};

// Creates, shows and paints the window. A top-level window's client area is exactly the size
// asked for.
HWND CreateTestWindow(const TestWindowSetup& setup);

// Handles this thread's messages for `ms` milliseconds, so that showing, moving and painting
// have been done when it returns.
void PumpMessagesFor(int ms);

// What a top-level test window prints into the frame part of its picture.
constexpr COLORREF PrintedFrameColour = RGB(0x40, 0x80, 0xC0);

}  // namespace winetest
