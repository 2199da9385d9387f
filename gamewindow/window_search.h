// Finding the game's plug-in window: a fixed chain of window classes walked down from the game
// browser's top-level window, one chain per browser edition.
#pragma once

#include <string>

#include "platform/platform.h"
#include "platform/types.h"

// The first direct child of `parent` (0: the top-level windows) after `after` (0: from the first
// child) whose class is `className` (empty: any) and whose title is `title` (empty: any; with
// `contains`, occurring anywhere in it regardless of letter case). 0 when none.
platform::WindowHandle FindChildWindow(platform::WindowHandle parent, platform::WindowHandle after,
                                       const std::string& className, const std::string& title, bool contains);

// {left, top, width, height} of the window on screen; all zeros for 0 or a window that is gone.
Rect WindowScreenRect(platform::WindowHandle window);

// Each running copy of the program follows its own game window: the name of the claim on one.
std::string GameWindowClaimName(platform::WindowHandle window);
// Logged once when every game window found is followed by another running copy.
constexpr const char* EveryGameWindowClaimedLine = "游戏窗口都已被其他辅助占用，继续寻找空闲的游戏窗口...";

// One discovery attempt in the chain of BrowserEdition, over every browser window of that
// edition: the first game window no other running copy has claimed is claimed and taken (and its
// browser becomes BrowserWindow). On success GameWindow is set, the size
// lines are logged and the size warning is started. GameScreenRect holds the last measurement.
bool FindGameWindowOnce();
bool FindGameWindowIE();
bool FindGameWindowChrome();

// The search worker: retries every 200 ms, animating the control window's title, until the game
// window is found; then puts the title back as it was when the search started.
void GameWindowSearch();
platform::Thread StartGameWindowSearch();
// Closing the program: asks every search to end (each puts the title back on its way out) and
// waits up to waitMs, handling the calling thread's messages, for them and the size warnings they
// started. False when one is still running then. Searches started afterwards run as usual.
bool EndGameWindowSearches(int waitMs);

// Logs the size warning when the game window, as measured when it was found, is 950 pixels wide
// or less.
void GameSizeWarning(int gameWidth);

// The button "重新获取游戏窗口": one more search worker, and a reminder in the log.
platform::Thread 按钮_重新获取游戏窗口_Click();
