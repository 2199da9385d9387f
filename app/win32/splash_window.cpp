/*
 * Shows a popup that animates a ring of dots while start-up runs, then hands control to a stored
 * callback. CreateSplashWindow stores the callback, registers the class and creates the window
 * visible at SplashPlace. WM_CREATE publishes the handle in SplashWindow, starts the animation
 * timer and posts RunStartupMessage. UpdateWindow paints the window first, so the first picture is
 * drawn before the message loop delivers that message and runs the callback. The window ignores
 * WM_CLOSE. WM_DESTROY stops the timer and clears SplashWindow.
 */
#include "app/win32/splash_window.h"

#include <string>

#include "app/core/startup.h"
#include "gamewindow/window_globals.h"
#include "platform/win32/utf16.h"

namespace {

constexpr wchar_t SplashClassName[] = L"QuilletSplashWindow";
// Taken from the WM_APP range, kept for the application's own messages.
constexpr UINT RunStartupMessage = WM_APP + 1;
constexpr UINT_PTR AnimationTimerId = 1;
constexpr int AnimationMs = 150;
constexpr int AnimationFrames = 8;

struct SplashState {
    std::function<void()> onCreated;
    int frame = 0;
};

SplashState& Splash() {
    // Never deleted, so no destructor runs for it at exit.
    static auto* state = new SplashState;
    return *state;
}

using platform::win32::Widen;

// The picture: a ring of dots with one lit, going round.
void PaintSplash(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const int cx = client.right / 2, cy = client.bottom / 2;
    // Eight points around the centre at radius 24; the diagonals use 17, which is about 24 divided
    // by the square root of 2.
    static const int Offsets[AnimationFrames][2] = {{0, -24}, {17, -17}, {24, 0}, {17, 17},
                                                    {0, 24}, {-17, 17}, {-24, 0}, {-17, -17}};
    for (int i = 0; i < AnimationFrames; ++i) {
        HBRUSH brush = CreateSolidBrush(i == Splash().frame ? RGB(0x30, 0x70, 0xD0) : RGB(0xB0, 0xB8, 0xC8));
        // Each dot is a 10 x 10 square; for offset (24, 0) it spans cx + 19 to cx + 29.
        const RECT dot = {cx + Offsets[i][0] - 5, cy + Offsets[i][1] - 5, cx + Offsets[i][0] + 5, cy + Offsets[i][1] + 5};
        FillRect(dc, &dot, brush);
        DeleteObject(brush);
    }
}

LRESULT CALLBACK SplashProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            SplashWindow.store(platform::WindowHandle(window));
            SetTimer(window, AnimationTimerId, AnimationMs, nullptr);
            PostMessageW(window, RunStartupMessage, 0, 0);
            return 0;
        case RunStartupMessage:
            // The callback is moved out of the shared state before it runs; an empty callback is
            // skipped.
            if (auto run = std::move(Splash().onCreated)) run();
            return 0;
        case WM_TIMER:
            // Steps the lit dot round; frame 7 wraps to 0.
            Splash().frame = (Splash().frame + 1) % AnimationFrames;
            // No erase is asked for, because PaintSplash fills the whole client area itself.
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            PaintSplash(window, dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_CLOSE:
            return 0;  // the program ends with the control window, not here
        case WM_DESTROY:
            KillTimer(window, AnimationTimerId);
            SplashWindow.store(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

HWND CreateSplashWindow(HINSTANCE instance, std::function<void()> onCreated) {
    Splash().onCreated = std::move(onCreated);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = SplashProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.lpszClassName = SplashClassName;
    RegisterClassExW(&windowClass);
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, SplashClassName, Widen(SplashTitle).c_str(),
                                  WS_POPUP | WS_CAPTION | WS_VISIBLE, SplashPlace.x, SplashPlace.y, SplashPlace.w,
                                  SplashPlace.h, nullptr, nullptr, instance, nullptr);
    // Paints the window now, before the posted start-up message is handled.
    if (window) UpdateWindow(window);
    return window;
}
