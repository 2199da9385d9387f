// Background mode (the control window hidden to a tray icon, optionally the browser pushed off
// the screen), screensaver blocking and docking of the control window.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Called by the F10 hot key, the button 按钮_后台 and the tray icon. Does nothing while a toggle
// is in progress (the button is disabled meanwhile).
void ToggleBackground();
// A mouse event on the tray icon (the lParam of the tray-icon message).
void OnTrayIconEvent(intptr_t mouseMessage);

// The check box 选择框_保持在线 clicked.
void 选择框_保持在线_Click(bool ticked);
// The check box 选择框_靠边 clicked. Sizes and places are scaled as the window is (its dots per inch
// over 96).
void 选择框_靠边_Click(bool ticked);

// The control window's outer size and the dock box's place in it, docked and undocked, at 100%.
struct DockLayout {
    int windowWidth, windowHeight;
    Rect box;
    bool tabsShown;
};
constexpr DockLayout DockedLayout{80, 60, {1, 1, 48, 16}, false};
constexpr DockLayout UndockedLayout{555, 395, {350, 4, 48, 16}, true};
