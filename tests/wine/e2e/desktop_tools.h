// What the end-to-end driver does from outside the programs it tests: start and end processes,
// set the browsers' registry values, find windows and controls by class and caption, press
// buttons, read the activity list, and take pictures of the screen.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace e2e {

std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);

// The folder of this program, with a trailing backslash.
std::wstring ProgramFolder();
bool CopyOneFile(const std::wstring& from, const std::wstring& to);
bool FileThere(const std::wstring& path);

struct Process {
    HANDLE handle = nullptr;
    DWORD id = 0;
};
Process StartProgram(const std::wstring& path, const std::wstring& arguments, const std::wstring& folder);
// Waits up to `ms` for the process to end; true when it did.
bool WaitForExit(Process& process, int ms);
// Ends the process if it still runs and forgets it.
void EndProcess(Process& process);

// HKEY_CURRENT_USER\key, value "InstallPath": set to `path`, or removed when `path` is empty.
void SetInstallPath(const wchar_t* key, const std::wstring& path);

// Waits up to `ms` (handling nothing: the driver has no windows) until `ready` holds.
bool WaitUntil(const std::function<bool()>& ready, int ms);

// A top-level window of this class belonging to the process; null when none.
HWND TopWindowOf(const Process& process, const wchar_t* className);
std::string TitleOf(HWND window);
// The control of `window` with this caption (and class when given).
HWND ChildWithCaption(HWND window, const std::string& caption, const wchar_t* className = nullptr);
// Presses a button or check box as a click would, without waiting for what it does.
void Press(HWND control);
bool IsChecked(HWND control);
// The lines of the first list box of `window`.
std::vector<std::string> ListLines(HWND window);
// True when the window answers messages within `ms`.
bool Responds(HWND window, int ms);

// The whole screen as it is shown.
PixelImage WholeScreen();

}  // namespace e2e
