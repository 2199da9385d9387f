// Moving, showing, minimising, enabling and owning windows.
#include "support/check.h"
#include "support/pictures.h"
#include "support/test_window.h"
#include "windows/checks.h"

namespace windowstest {

// Each check below uses the platform calls on real windows, then ends by confirming that the same
// calls fail once the windows are destroyed.
void CheckWindowControl() {
    HWND top = MakeTopLevel(L"Quillet control", 120, 90, 180, 100);
    winetest::TestWindowSetup childSetup;
    childSetup.className = L"QuilletTreeChild";
    childSetup.parent = top;
    childSetup.clientWidth = 40;
    childSetup.clientHeight = 20;
    HWND child = winetest::CreateTestWindow(childSetup);
    HWND other = MakeTopLevel(L"Quillet owned", 400, 90, 80, 60);
    // Nothing further can be checked without all three windows.
    if (!CHECK(top && child && other)) return;
    const platform::WindowHandle topHandle = HandleOf(top), childHandle = HandleOf(child), otherHandle = HandleOf(other);

    // Top-level windows move in screen coordinates, children in their parent's client area.
    CHECK(platform::MoveResizeWindow(topHandle, 150, 95, 300, 200));
    // Lets the move and resize messages be handled before the rectangle is read back.
    winetest::PumpMessagesFor(100);
    Rect area;
    // The expected Rect is x, y, width and height of the whole window, the same four values passed
    // to MoveResizeWindow.
    CHECK_SAID(platform::GetWindowScreenRect(topHandle, area) && area == (Rect{150, 95, 300, 200}),
               winetest::Describe(area));
    CHECK(platform::MoveResizeWindow(childHandle, 30, 40, 60, 25));
    Point parentOrigin;
    // The child's expected screen rectangle is this client origin plus its requested (30, 40).
    platform::ClientOriginOnScreen(topHandle, parentOrigin);
    CHECK_SAID(platform::GetWindowScreenRect(childHandle, area) &&
                   area == (Rect{parentOrigin.x + 30, parentOrigin.y + 40, 60, 25}),
               winetest::Describe(area));

    CHECK(platform::ShowWindowShown(topHandle, false));
    // Hiding the parent makes the still-shown child report not visible as well.
    CHECK(!platform::IsWindowVisible(topHandle) && !platform::IsWindowVisible(childHandle));
    CHECK(platform::ShowWindowShown(topHandle, true));
    CHECK(platform::IsWindowVisible(topHandle) && platform::IsWindowVisible(childHandle));

    CHECK(platform::MinimiseWindow(topHandle, true));
    winetest::PumpMessagesFor(100);
    CHECK(platform::IsWindowMinimised(topHandle));
    CHECK(platform::MinimiseWindow(topHandle, false));
    winetest::PumpMessagesFor(100);
    CHECK(!platform::IsWindowMinimised(topHandle));
    // Restoring from minimised must bring back the exact earlier screen rectangle.
    CHECK(platform::GetWindowScreenRect(topHandle, area) && area == (Rect{150, 95, 300, 200}));

    CHECK(platform::IsWindowEnabled(topHandle));
    CHECK(platform::EnableWindowInput(topHandle, false) && !platform::IsWindowEnabled(topHandle));
    CHECK(platform::EnableWindowInput(topHandle, true) && platform::IsWindowEnabled(topHandle));

    // An owner is not a parent: the owned window stays top-level.
    CHECK(platform::OwnerWindow(otherHandle) == 0);
    CHECK(platform::SetOwnerWindow(otherHandle, topHandle));
    CHECK(platform::OwnerWindow(otherHandle) == topHandle);
    CHECK(platform::ParentWindow(otherHandle) == 0 && platform::TopLevelWindow(otherHandle) == otherHandle);
    CHECK(platform::SetOwnerWindow(otherHandle, 0));
    CHECK(platform::OwnerWindow(otherHandle) == 0);

    // The child goes with its parent; both handles are then stale.
    DestroyWindow(other);
    DestroyWindow(top);
    winetest::PumpMessagesFor(50);
    // Every call on a destroyed window reports failure, and the queries answer false or 0.
    CHECK(!platform::MoveResizeWindow(topHandle, 0, 0, 10, 10));
    CHECK(!platform::ShowWindowShown(topHandle, true));
    CHECK(!platform::MinimiseWindow(topHandle, true));
    CHECK(!platform::EnableWindowInput(topHandle, true) && !platform::IsWindowEnabled(topHandle));
    CHECK(!platform::SetOwnerWindow(otherHandle, 0) && platform::OwnerWindow(otherHandle) == 0);
}

}  // namespace windowstest
