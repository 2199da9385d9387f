// wine_control_window_test: the control window built in this process from the control table (the
// activity log's list, a check box both ways), then the real quillet.exe as a player uses it:
// real X clicks and key presses, its close button, the display at 150%. Pictures of every tab and
// of the docked, typed and scaled windows go to the wine-logs folder, named
// control_window_<what>_<depth>bpp.png, so that they can be looked at.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "app/core/control_table.h"
#include "app/win32/control_window.h"
#include "control_window/player_checks.h"
#include "engine/activity_log.h"
#include "run/controls.h"
#include "support/check.h"
#include "support/test_window.h"

namespace {

std::string Narrow(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

HWND ChildWithText(HWND window, const std::string& text) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t buffer[512];
        GetWindowTextW(child, buffer, 512);
        if (Narrow(buffer) == text) return child;
    }
    return nullptr;
}

// True when line `index` of the list box ends with `text` (the line has the time in front).
bool ListLineEndsWith(HWND list, int index, const std::string& text) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, WPARAM(index), 0);
    if (length == LB_ERR) return false;
    std::wstring line(size_t(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, WPARAM(index), LPARAM(line.data()));
    line.resize(size_t(length));
    const std::string seen = Narrow(line.c_str());
    return seen.size() >= text.size() && seen.compare(seen.size() - text.size(), text.size(), text) == 0;
}

void TheWindowInThisProcess() {
    HWND window = CreateControlWindow(GetModuleHandleW(nullptr), 5, 125);
    CHECK(window != nullptr);
    if (!window) return;
    winetest::PumpMessagesFor(300);

    wchar_t title[256];
    GetWindowTextW(window, title, 256);
    CHECK_SAID(Narrow(title) == ControlWindowTitle, Narrow(title));
    RECT outer;
    GetWindowRect(window, &outer);
    CHECK_SAID(outer.right - outer.left == ControlWindowWidth && outer.bottom - outer.top == ControlWindowHeight,
               std::to_string(outer.right - outer.left) + " x " + std::to_string(outer.bottom - outer.top));
    HWND tabs = FindWindowExW(window, nullptr, WC_TABCONTROLW, nullptr);
    CHECK(tabs != nullptr);
    CHECK(TabCtrl_GetItemCount(tabs) == int(TabCaptions.size()));

    // Lines of the activity log land in the list box one after the other, the last line selected.
    // (The geometry watch may log a line of its own before or after them.)
    AppendLog("控制窗口测试");
    AppendLog("第二行");
    winetest::PumpMessagesFor(100);
    HWND list = FindWindowExW(window, nullptr, L"LISTBOX", nullptr);
    const int count = list ? int(SendMessageW(list, LB_GETCOUNT, 0, 0)) : 0;
    int first = 0;
    while (first < count && !ListLineEndsWith(list, first, "控制窗口测试")) ++first;
    CHECK_SAID(first + 1 < count && ListLineEndsWith(list, first + 1, "第二行"), std::to_string(count) + " lines");
    CHECK(list && count > 0 && SendMessageW(list, LB_GETCURSEL, 0, 0) == count - 1);

    // A click on a real check box reaches the control's state, and back.
    ShowControlTab(window, 0);
    winetest::PumpMessagesFor(100);
    HWND trade = ChildWithText(window, "跑商");
    CHECK(trade != nullptr);
    if (trade) {
        SendMessageW(trade, BM_CLICK, 0, 0);
        winetest::PumpMessagesFor(100);
        CHECK(IsTicked("选择框_跑商"));
        CHECK(SendMessageW(trade, BM_GETCHECK, 0, 0) == BST_CHECKED);
        SetTicked("选择框_跑商", false);
        winetest::PumpMessagesFor(100);
        CHECK(SendMessageW(trade, BM_GETCHECK, 0, 0) == BST_UNCHECKED);
    }
    DestroyWindow(window);
    winetest::PumpMessagesFor(100);
}

}  // namespace

int main() {
    TheWindowInThisProcess();
    playerchecks::TabsAsThePlayerSeesThem();
    playerchecks::TypingIsShownAndSavedAsTyped();
    playerchecks::ClosingDuringTheFillEndsTheProgram();
    playerchecks::RestartKeepsThresholdModeAndDock();
    playerchecks::DockAndUndockAtOneHundredFiftyPercent();
    return winetest::Summary();
}
