// Walking the window tree, names and titles across the UTF-8 / UTF-16 boundary, and geometry.
#include <string>

#include "support/check.h"
#include "support/pictures.h"
#include "support/test_window.h"
#include "windows/checks.h"

namespace windowstest {

// Makes a top-level test window of class QuilletTreeTop with the given title, position and client
// size. It returns what CreateTestWindow returns, so callers must check it for null. It sits
// outside the anonymous namespace, so other files can link to it.
HWND MakeTopLevel(const wchar_t* title, int x, int y, int clientWidth, int clientHeight) {
    winetest::TestWindowSetup setup;
    setup.className = L"QuilletTreeTop";
    setup.title = title;
    setup.x = x;
    setup.y = y;
    setup.clientWidth = clientWidth;
    setup.clientHeight = clientHeight;
    return winetest::CreateTestWindow(setup);
}

namespace {

// Starts from FirstChild(0), which these checks treat as the first top-level window, and follows
// NextSibling until it reaches 0 or has taken 100000 steps. A match lying beyond that cap reports
// false.
bool IsTopLevelWindow(platform::WindowHandle wanted) {
    // Bounded: a broken sibling chain must end the walk, not hang it.
    platform::WindowHandle window = platform::FirstChild(0);
    for (int steps = 0; window != 0 && steps < 100000; ++steps, window = platform::NextSibling(window))
        if (window == wanted) return true;
    return false;
}

}  // namespace

// Builds a top-level window with one child at (10, 20). It checks tree navigation, UTF-8 titles
// and class names, and geometry against Win32's own answers. Last, it checks that destroyed and
// null handles give failures and empty values.
void CheckWindowTree() {
    HWND top = MakeTopLevel(L"Quillet 窗口测试", 100, 80, 200, 120);
    winetest::TestWindowSetup childSetup;
    childSetup.className = L"QuilletTreeChild";
    childSetup.title = L"子窗口";
    childSetup.parent = top;
    childSetup.x = 10;
    childSetup.y = 20;
    childSetup.clientWidth = 50;
    childSetup.clientHeight = 30;
    HWND child = winetest::CreateTestWindow(childSetup);
    // CHECK passes its condition through, so a failed creation ends the check here rather than
    // feeding null handles to every query below.
    if (!CHECK(top && child)) return;
    const platform::WindowHandle topHandle = HandleOf(top), childHandle = HandleOf(child);

    CHECK(platform::DesktopWindow() != 0 && platform::DesktopWindow() == HandleOf(GetDesktopWindow()));
    CHECK(IsTopLevelWindow(topHandle));
    CHECK(!IsTopLevelWindow(childHandle));
    CHECK(platform::FirstChild(topHandle) == childHandle);
    // The child is the only window under top, so it has neither a sibling nor children of its own.
    CHECK(platform::NextSibling(childHandle) == 0);
    CHECK(platform::FirstChild(childHandle) == 0);
    CHECK(platform::ParentWindow(childHandle) == topHandle);
    CHECK(platform::ParentWindow(topHandle) == 0);
    CHECK(platform::TopLevelWindow(childHandle) == topHandle);
    CHECK(platform::TopLevelWindow(topHandle) == topHandle);

    CHECK_SAID(platform::WindowClassName(childHandle) == "QuilletTreeChild", platform::WindowClassName(childHandle));
    CHECK_SAID(platform::WindowTitle(topHandle) == "Quillet 窗口测试", platform::WindowTitle(topHandle));
    CHECK_SAID(platform::WindowTitle(childHandle) == "子窗口", platform::WindowTitle(childHandle));
    // Each title must survive the trip to UTF-16 and back: CJK text with a symbol, the empty
    // string and plain ASCII.
    for (std::string title : {"新标题 ✓", "", "plain"}) {
        CHECK(platform::SetWindowTitle(topHandle, title));
        CHECK_SAID(platform::WindowTitle(topHandle) == title, platform::WindowTitle(topHandle));
    }
    CHECK(platform::IsWindowVisible(topHandle) && platform::IsWindowVisible(childHandle));

    RECT outer;
    GetWindowRect(top, &outer);
    Rect screen, client;
    CHECK(platform::GetWindowScreenRect(topHandle, screen));
    // Rect holds width and height, so RECT's right and bottom become sizes. For example, left 92
    // and right 308 give width 216. The extra parentheses keep the braces' commas out of the
    // macro's argument list.
    CHECK_SAID((screen == Rect{outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top}),
               winetest::Describe(screen));
    CHECK(platform::GetClientArea(topHandle, client) && client == (Rect{0, 0, 200, 120}));
    Point topOrigin, childOrigin;
    CHECK(platform::ClientOriginOnScreen(topHandle, topOrigin) && platform::ClientOriginOnScreen(childHandle, childOrigin));
    // For example, a top client origin of (108, 111) must give a child client origin of (118,
    // 131).
    CHECK(childOrigin.x == topOrigin.x + 10 && childOrigin.y == topOrigin.y + 20);
    CHECK(topOrigin.x > screen.x && topOrigin.y > screen.y);  // the frame lies around the client area

    // The child's destruction is checked at once, with no message pumping in between.
    DestroyWindow(child);
    CHECK(!platform::IsWindowAlive(childHandle));
    CHECK(platform::FirstChild(topHandle) == 0);
    DestroyWindow(top);
    winetest::PumpMessagesFor(50);
    CHECK(!platform::IsWindowAlive(topHandle));
    // Both a destroyed handle and 0 must fail every query. GetWindowScreenRect must also leave the
    // rect equal to Rect{}.
    for (platform::WindowHandle gone : {topHandle, platform::WindowHandle(0)}) {
        Rect area;
        Point origin;
        CHECK(!platform::GetWindowScreenRect(gone, area) && area == Rect{});
        CHECK(!platform::GetClientArea(gone, area));
        CHECK(!platform::ClientOriginOnScreen(gone, origin));
        CHECK(platform::WindowTitle(gone).empty() && platform::WindowClassName(gone).empty());
        CHECK(!platform::IsWindowVisible(gone) && !platform::IsWindowMinimised(gone));
    }
}

}  // namespace windowstest
