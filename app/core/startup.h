// From the splash window to a usable control window: the updater, the update worker, finding or
// launching the game browser, and the control window's creation steps. The Windows program and
// the tests both run these; only making the windows themselves is left to the caller.
#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"

constexpr const char* SplashTitle = "辅助启动中...";
constexpr Rect SplashPlace = {50, 50, 129, 145};
constexpr const char* UpdaterFileName = "LiveUpdate.exe";
constexpr int BackgroundHotKeyId = 1;
constexpr uint32_t BackgroundHotKey = 0x79;  // F10, no modifiers

// The game browser's executables: the install path from the registry (empty when missing, which
// leaves the bare name relative to the current folder) followed by a fixed name.
std::string IeBrowserExecutable();
std::string ChromeBrowserExecutable();
// The browsers' top-level windows; 0 when not open.
platform::WindowHandle FindIeBrowserWindow();
platform::WindowHandle FindChromeBrowserWindow();

// Brings the browser window up maximised, so that the game gets its full size; 0 is ignored, and
// so is every window in a copy after the first.
void BringUpBrowserWindow(platform::WindowHandle window);

// Finds the running game browser (the Chrome edition wins when both run) or launches the
// installed one and looks again. Leaves BrowserWindow (0: none) and BrowserEdition set.
void BrowserCheck();

// No game browser: asks the player, opens the search page for it on OK, ends the program.
void BrowserMissingPath();

// "-Win7" on Windows 6.0 and later, "-Xp" before; sets OsVariant to 1 or 0 to match.
std::string OsVariantStep();

// The control window's creation event. The title suffix goes on before the game-window search
// starts, because the search saves the title to restore it later. False when the program ends
// (a worker could not start).
bool ControlWindowCreation(platform::WindowHandle window);

// The message of a start that cannot go on (a worker or the control window could not be made),
// then the end of the program.
void InitialisationFailed(platform::WindowHandle owner);

// The splash window's creation event. `createControlWindow` makes and shows the control window
// and returns it, or 0 when it cannot be made; ControlWindowCreation then runs on it.
void StartupSequence(const std::function<platform::WindowHandle()>& createControlWindow);

// Closing the program: ends the workers that would otherwise run until the process is gone (the
// game-window searches, the update check, the template preparation, and the writer of recognition
// pictures, which writes what is queued first), waiting up to waitMs in all while handling the
// calling thread's messages. False when one is still running then.
bool EndLifelongWorkers(int waitMs);
