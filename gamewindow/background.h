// Background mode (the control window hidden to a tray icon, optionally the browser pushed off
// the screen), screensaver blocking and docking of the control window.
#pragma once

#include <cstdint>

// Called by the F10 hot key, the button 按钮_后台 and the tray icon. Does nothing while a toggle
// is in progress (the button is disabled meanwhile).
void ToggleBackground();
// A mouse event on the tray icon (the lParam of the tray-icon message).
void OnTrayIconEvent(intptr_t mouseMessage);

// The check box 选择框_保持在线 clicked.
void 选择框_保持在线_Click(bool ticked);
// The check box 选择框_靠边 clicked.
void 选择框_靠边_Click(bool ticked);
