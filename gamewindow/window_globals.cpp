/*
 * Defines the window globals: every handle starts at 0 (none yet), the background-browser option
 * is off, and this copy starts as number 1 holding F10.
 */
#include "gamewindow/window_globals.h"

std::atomic<platform::WindowHandle> BrowserWindow{0};
std::atomic<int32_t> BrowserEdition{0};
Shared<Rect> BrowserScreenRect;

std::atomic<platform::WindowHandle> ControlWindow{0};
std::atomic<platform::WindowHandle> SplashWindow{0};
std::atomic<platform::WindowHandle> 按钮_后台{0};
std::atomic<platform::WindowHandle> 选择框_靠边{0};
std::atomic<platform::WindowHandle> 高级选项架1{0};
std::atomic<bool> 选择框_后台浏览器{false};

std::atomic<int> InstanceNumber{1};
std::atomic<bool> HoldsBackgroundHotKey{true};
