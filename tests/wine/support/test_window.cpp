/*
 * Creates real Win32 test windows whose painter and observer live in a heap object passed through
 * CreateWindowExW's create parameter, kept in GWLP_USERDATA from WM_NCCREATE and deleted at
 * WM_NCDESTROY. One window procedure sends WM_PAINT, WM_PRINTCLIENT and WM_PRINT to the same
 * painter, so screen and printed pictures match. Each class name is registered at most once per
 * process, and CreateTestWindow shows, paints and pumps messages before returning the window.
 */
#include "support/test_window.h"

#include <set>
#include <string>

namespace winetest {

namespace {

struct WindowBehaviour {
    ClientPainter paint;
    MessageObserver observe;
};

// Null before WM_NCCREATE has stored the behaviour and after WM_NCDESTROY has cleared it.
WindowBehaviour* BehaviourOf(HWND window) {
    return reinterpret_cast<WindowBehaviour*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// The whole window picture: the frame in a known colour, then the client area at its offset
// inside the window, as the window would look on screen.
void PrintWholeWindow(HWND window, HDC dc, const WindowBehaviour& behaviour, LPARAM flags) {
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    POINT clientOrigin{0, 0};
    ClientToScreen(window, &clientOrigin);
    if (flags & PRF_NONCLIENT) {
        HBRUSH frame = CreateSolidBrush(PrintedFrameColour);
        RECT whole{0, 0, outer.right - outer.left, outer.bottom - outer.top};
        FillRect(dc, &whole, frame);
        DeleteObject(frame);
    }
    if ((flags & PRF_CLIENT) && behaviour.paint) {
        POINT previous;
        // The client offset applies only when the frame is printed too; e.g. window at (100, 50)
        // with client origin (108, 81) gives dx 8, dy 31.
        int dx = (flags & PRF_NONCLIENT) ? clientOrigin.x - outer.left : 0;
        int dy = (flags & PRF_NONCLIENT) ? clientOrigin.y - outer.top : 0;
        OffsetViewportOrgEx(dc, dx, dy, &previous);
        // The clip region is in device units, so it sits at the same offset as the viewport and
        // keeps the painter inside the client rectangle.
        HRGN clip = CreateRectRgn(dx, dy, dx + client.right, dy + client.bottom);
        // SaveDC is taken after the viewport move, so RestoreDC only undoes the clip; the viewport
        // is put back separately below.
        int saved = SaveDC(dc);
        ExtSelectClipRgn(dc, clip, RGN_AND);
        behaviour.paint(dc);
        RestoreDC(dc, saved);
        DeleteObject(clip);
        SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
    }
}

LRESULT CALLBACK TestWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Some messages arrive before WM_NCCREATE; until the behaviour is stored they fall through to
    // DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
    }
    WindowBehaviour* behaviour = BehaviourOf(window);
    if (!behaviour) return DefWindowProcW(window, message, wParam, lParam);
    if (behaviour->observe) behaviour->observe(message, wParam, lParam);

    switch (message) {
    case WM_ERASEBKGND:
        return 1;  // the painter covers the whole client area
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (behaviour->paint) behaviour->paint(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        if (behaviour->paint) behaviour->paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_PRINT:
        PrintWholeWindow(window, reinterpret_cast<HDC>(wParam), *behaviour, lParam);
        return 0;
    case WM_NCDESTROY:
        // Cleared before the delete so any later message finds no behaviour and takes the default
        // path.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete behaviour;
        return DefWindowProcW(window, message, wParam, lParam);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void RegisterClassOnce(const wchar_t* className) {
    // A name is recorded only after RegisterClassExW succeeds, so a failed registration is tried
    // again on the next call.
    static std::set<std::wstring> registered;
    if (registered.count(className)) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = TestWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = className;
    if (RegisterClassExW(&windowClass)) registered.insert(className);
}

}  // namespace

HWND CreateTestWindow(const TestWindowSetup& setup) {
    RegisterClassOnce(setup.className);
    DWORD style = setup.parent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPEDWINDOW;
    RECT size{0, 0, setup.clientWidth, setup.clientHeight};
    // Turns the wanted client size into the outer window size for this style, so a framed window
    // ends up larger than clientWidth by clientHeight.
    AdjustWindowRectEx(&size, style, FALSE, 0);
    auto* behaviour = new WindowBehaviour{setup.paint, setup.observe};
    HWND window = CreateWindowExW(0, setup.className, setup.title, style, setup.x, setup.y, size.right - size.left,
                                  size.bottom - size.top, setup.parent, nullptr, GetModuleHandleW(nullptr), behaviour);
    if (!window) {
        delete behaviour;
        return nullptr;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    PumpMessagesFor(300);
    return window;
}

void PumpMessagesFor(int ms) {
    // The loop runs at least once, so even ms of 0 or less drains the queue a single time.
    ULONGLONG end = GetTickCount64() + ULONGLONG(ms);
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    } while (GetTickCount64() < end);
}

}  // namespace winetest
