/*
 * Builds the window trees of the two editions. Each tree starts with a framed top-level window
 * whose client holds the tool bar and the page, then nests child windows one inside the next down
 * to the game's plug-in window. Each class is registered on first use with the procedure given:
 * plug-in classes get the caller's plug-in procedure and every other child the default one. It
 * returns the frame, the plug-in and, in the Chrome edition, the advertisement.
 */
#include "browser/window_chain.h"

#include "browser/browser_protocol.h"

namespace testbrowser {
namespace {

struct Link {
    const wchar_t* className;
    const wchar_t* title;
};

// Below the frame, each window the only child of the one before; the plug-in comes last.
const Link InternetExplorerChain[] = {
    {L"_New_ActiveWnd", L""},       {L"ActiveXWnd", L""},
    {L"Shell Embedding", L""},      {L"Shell DocObject View", L""},
    {L"Internet Explorer_Server", L""},
};
constexpr Link InternetExplorerPlugin = {L"MacromediaFlashPlayerActiveX", L""};
constexpr Link ChromeFrameChild = {L"Chrome_WidgetWin_0", L""};
constexpr Link ChromePageHost = {L"Chrome_RenderWidgetHostHWND", L"Chrome Legacy Window"};
constexpr Link ChromeWrapper = {L"WrapperNativeWindowClass", L""};
constexpr Link ChromePlugin = {L"NativeWindowClass", L""};

// Registering a name that is already registered fails and is ignored, so the first procedure given
// for a class stays. ChromeWrapper and ChromePlugin are each used twice, always with the same
// procedure.
void RegisterClassOnce(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

HWND AddChild(HINSTANCE instance, HWND parent, const Link& link, int x, int y, int width, int height, WNDPROC procedure) {
    RegisterClassOnce(instance, link.className, procedure);
    return CreateWindowExW(0, link.className, link.title, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, x, y,
                           width, height, parent, nullptr, instance, nullptr);
}

// Grows the rectangle by the frame and caption so the client is exactly clientWidth by
// clientHeight. For example, the InternetExplorer edition asks for 1000 by 640: a 40-pixel bar
// over a 600-pixel game.
HWND MakeFrame(HINSTANCE instance, const wchar_t* className, const wchar_t* title, int clientWidth, int clientHeight,
               WNDPROC procedure) {
    RegisterClassOnce(instance, className, procedure);
    RECT outer = {0, 0, clientWidth, clientHeight};
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    return CreateWindowExW(0, className, title, style, 40, 20, outer.right - outer.left, outer.bottom - outer.top,
                           nullptr, nullptr, instance, nullptr);
}

}  // namespace

BrowserWindows BuildBrowserWindows(HINSTANCE instance, Edition edition, WNDPROC frameProcedure, WNDPROC pluginProcedure) {
    BrowserWindows windows;
    const WNDPROC plain = DefWindowProcW;
    if (edition == Edition::InternetExplorer) {
        windows.frame = MakeFrame(instance, L"_New_Tarnu", L"Tarnu游戏浏览器", GameWidth, ToolBarHeight + GameHeight,
                                  frameProcedure);
        HWND parent = windows.frame;
        int y = ToolBarHeight;  // the page sits below the browser's own tool bar
        for (const Link& link : InternetExplorerChain) {
            parent = AddChild(instance, parent, link, 0, y, GameWidth, GameHeight, plain);
            // Only the first child is placed below the tool bar; each deeper child fills its
            // parent from 0,0.
            y = 0;
        }
        windows.plugin = AddChild(instance, parent, InternetExplorerPlugin, 0, 0, GameWidth, GameHeight, pluginProcedure);
    } else {
        // The page holds the game with the advertisement below it: 600 + 60 = 660 pixels tall.
        const int pageHeight = GameHeight + AdvertHeight;
        windows.frame = MakeFrame(instance, L"Chrome_WidgetWin_1", L"Velmora - Tarnu游戏浏览器", GameWidth,
                                  ToolBarHeight + pageHeight, frameProcedure);
        HWND inner = AddChild(instance, windows.frame, ChromeFrameChild, 0, ToolBarHeight, GameWidth, pageHeight, plain);
        HWND host = AddChild(instance, inner, ChromePageHost, 0, 0, GameWidth, pageHeight, plain);
        // A new child goes first in its parent's list: the game's wrapper is made first so that the
        // advertisement's wrapper is the first one a walk over the page's children meets.
        HWND gameWrapper = AddChild(instance, host, ChromeWrapper, 0, 0, GameWidth, GameHeight, plain);
        windows.plugin = AddChild(instance, gameWrapper, ChromePlugin, 0, 0, GameWidth, GameHeight, pluginProcedure);
        // The advertisement's wrapper sits at y 600 of the page host, right under the game, and
        // measures 468 by 60.
        HWND advertWrapper = AddChild(instance, host, ChromeWrapper, 0, GameHeight, AdvertWidth, AdvertHeight, plain);
        windows.advert = AddChild(instance, advertWrapper, ChromePlugin, 0, 0, AdvertWidth, AdvertHeight, pluginProcedure);
    }
    // Shows and paints the frame only once the whole tree exists.
    ShowWindow(windows.frame, SW_SHOW);
    UpdateWindow(windows.frame);
    return windows;
}

}  // namespace testbrowser
