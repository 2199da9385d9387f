// The window tree and messages of platform.h over the current simulated desktop.
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"

namespace platform {
namespace {
// The handle callers see for the desktop. The simulated desktop knows its root as 0, so Real turns
// this value back into 0 before FirstChild asks for the desktop's children.
constexpr WindowHandle DesktopHandle = 0x10;
sim::SimDesktop& D() { return sim::CurrentDesktop(); }
// Maps DesktopHandle to 0 and passes every other handle through unchanged. Only FirstChild uses
// it, so NextSibling, ParentWindow and the other calls receive 0x10 as it is.
WindowHandle Real(WindowHandle w) { return w == DesktopHandle ? 0 : w; }
}  // namespace

WindowHandle DesktopWindow() { return DesktopHandle; }
WindowHandle FirstChild(WindowHandle parent) { return D().FirstChild(Real(parent)); }
WindowHandle NextSibling(WindowHandle window) { return D().NextSibling(window); }
WindowHandle ParentWindow(WindowHandle window) { return D().Parent(window); }

// Follows Parent links until Parent gives 0, and the last window reached is the top-level one. A
// dead window gives 0 rather than itself.
WindowHandle TopLevelWindow(WindowHandle window) {
    if (!D().Alive(window)) return 0;
    while (WindowHandle parent = D().Parent(window)) window = parent;
    return window;
}

bool IsWindowAlive(WindowHandle window) { return D().Alive(window); }
std::string WindowClassName(WindowHandle window) { return D().ClassName(window); }
std::string WindowTitle(WindowHandle window) { return D().Title(window); }

bool SetWindowTitle(WindowHandle window, const std::string& title) {
    if (!D().Alive(window)) return false;
    D().SetTitle(window, title);
    return true;
}

bool IsWindowVisible(WindowHandle window) { return D().Visible(window); }
bool IsWindowMinimised(WindowHandle window) { return D().Minimised(window); }
bool GetWindowScreenRect(WindowHandle window, Rect& out) { return D().ScreenRect(window, out); }
bool GetClientArea(WindowHandle window, Rect& out) { return D().ClientSize(window, out); }
bool ClientOriginOnScreen(WindowHandle window, Point& out) { return D().ClientOrigin(window, out); }

int DisplayWidth() { return D().displayWidth(); }
int DisplayHeight() { return D().displayHeight(); }
int DisplayBitsPerPixel() { return D().bitsPerPixel(); }

// Posting and sending both go through Deliver, and its last argument tells them apart: false here,
// true in SendWindowMessageTimeout.
bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return D().Deliver(window, message, wParam, lParam, false);
}

bool SendWindowMessageTimeout(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                              int /*timeoutMs*/) {
    // timeoutMs is not passed on, so the simulated send has no time limit.
    return D().Deliver(window, message, wParam, lParam, true);
}

// Does nothing here, because both message calls above hand their message to Deliver directly.
void ProcessPendingMessages() {}

}  // namespace platform
