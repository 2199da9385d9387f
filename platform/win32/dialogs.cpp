// Dialogs, shell and system services through the real Win32 API.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>

#include "platform/platform.h"
#include "platform/win32/utf16.h"

namespace platform {
namespace {

// MessageBoxTimeoutW has no import library entry on every Windows, so it is looked up by name.
using MessageBoxTimeoutFunction = int(WINAPI*)(HWND, LPCWSTR, LPCWSTR, UINT, WORD, DWORD);

// Looks the function up in user32.dll only if that module is already loaded in the process,
// without loading it. Gives null when the module or the export is missing, and the caller then
// falls back to MessageBoxW.
MessageBoxTimeoutFunction FindMessageBoxTimeout() {
    HMODULE user = GetModuleHandleW(L"user32.dll");
    if (!user) return nullptr;
    return reinterpret_cast<MessageBoxTimeoutFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(user, "MessageBoxTimeoutW")));
}

// Gives a CSIDL folder's path as UTF-8, or an empty string when the shell call fails. The buffer
// is zeroed and one wider than MAX_PATH, so its text always ends in a null.
std::string KnownFolder(int csidl) {
    wchar_t buffer[MAX_PATH + 1] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, 0, buffer))) return std::string();
    return win32::Narrow(buffer, int(lstrlenW(buffer)));
}

// Drops trailing slashes but never shortens the path below three characters, so a drive root
// survives: "C:\Fonts\" becomes "C:\Fonts", while "C:\" is left as it is.
std::string WithoutTrailingSeparator(std::string path) {
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

}  // namespace

int ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& caption, MessageButtons buttons,
                   int timeoutMs) {
    const std::wstring wideText = win32::Widen(text);
    const std::wstring wideCaption = win32::Widen(caption);
    const UINT style = UINT(buttons) | MB_SETFOREGROUND;
    // Windows 2000 and older have no time-out box.
    const DWORD version = GetVersion();
    // GetVersion keeps the major version in its low byte and the minor version in the next byte.
    // Version 5.0 gives old == true and a plain box, while 5.1 or 6.x gives false, so the time-out
    // function is looked up.
    const bool old = (version & 0xFF) <= 5 && ((version >> 8) & 0xFF) == 0;
    MessageBoxTimeoutFunction withTimeout = old ? nullptr : FindMessageBoxTimeout();
    // A timeoutMs of zero or below becomes INFINITE, so that box waits for the user. Without the
    // function, timeoutMs is ignored altogether.
    if (withTimeout)
        return withTimeout(reinterpret_cast<HWND>(owner), wideText.c_str(), wideCaption.c_str(), style, 0,
                           timeoutMs > 0 ? DWORD(timeoutMs) : INFINITE);
    return MessageBoxW(reinterpret_cast<HWND>(owner), wideText.c_str(), wideCaption.c_str(), style);
}

// Lists the files that match a wildcard pattern in the system fonts folder, each as a full path;
// folders are skipped. The result is empty when the folder is unknown or nothing matches.
std::vector<std::string> FontFilesMatching(const std::string& pattern) {
    std::vector<std::string> found;
    const std::string folder = KnownFolder(CSIDL_FONTS);
    if (folder.empty()) return found;
    // The prefix ends in exactly one backslash, so the pattern and the found names can be appended
    // to it directly.
    const std::string prefix = WithoutTrailingSeparator(folder) + "\\";
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(win32::Widen(prefix + pattern).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            found.push_back(prefix + win32::Narrow(data.cFileName, int(lstrlenW(data.cFileName))));
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return found;
}

bool ScheduleDeletionAtRestart(const std::string& path) {
    const std::wstring widePath = win32::Widen(path);
    // When the first call succeeds, true is returned and nothing is scheduled. Only if it fails is
    // the deletion registered to happen at the next restart.
    if (MoveFileExW(widePath.c_str(), nullptr, MOVEFILE_REPLACE_EXISTING)) return true;  // gone already
    return MoveFileExW(widePath.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

namespace {

// Enables SeShutdownPrivilege in the process token for the power calls below. Any failure here is
// ignored, and the power call that follows then reports its own failure.
void TakeShutdownPrivilege() {
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
        TOKEN_PRIVILEGES privileges = {};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid))
            AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
        CloseHandle(token);
    }
}

}  // namespace

bool RestartSystemForced() {
    TakeShutdownPrivilege();
    // EWX_FORCE ends running programs without waiting for them to close.
    return ExitWindowsEx(EWX_REBOOT | EWX_FORCE, 0) != 0;
}

bool SleepSystem() {
    TakeShutdownPrivilege();
    return SetSystemPowerState(TRUE, FALSE) != 0;  // TRUE: suspend, not hibernate
}

bool ShutDownSystem() {
    TakeShutdownPrivilege();
    // EWX_FORCEIFHUNG forces only programs that stop responding. The reason code records a planned
    // shutdown by an application.
    return ExitWindowsEx(EWX_POWEROFF | EWX_FORCEIFHUNG, SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_FLAG_PLANNED) != 0;
}

// A length equal to the buffer size means the path was cut short, and that gives ".". The slash is
// kept before trimming so a drive root stays whole: "C:\Game\run.exe" gives "C:\Game", and
// "C:\run.exe" gives "C:\".
std::string ProgramFolder() {
    wchar_t buffer[32768];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, DWORD(std::size(buffer)));
    if (length == 0 || length >= std::size(buffer)) return ".";
    std::string path = win32::Narrow(buffer, int(length));
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? "." : WithoutTrailingSeparator(path.substr(0, slash + 1));
}

std::string UserAppDataFolder() { return WithoutTrailingSeparator(KnownFolder(CSIDL_APPDATA)); }

// Adds a backslash only when the folder is non-empty and does not already end in a separator:
// ("C:\Data", "a.txt") gives "C:\Data\a.txt".
std::string PathInFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder + name;
    return folder + "\\" + name;
}

// OPEN_ALWAYS creates a missing file, and FILE_APPEND_DATA makes the write land at its end. The
// result is false when fewer bytes than asked are written or the handle fails to close.
bool AppendFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
    if (path.empty()) return false;
    HANDLE file = CreateFileW(win32::Widen(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &done, nullptr) && done == bytes.size();
    if (!CloseHandle(file)) ok = false;
    return ok;
}

// Gives -1 for an empty path, a missing entry or a folder. Otherwise it joins the high and low
// 32-bit halves of the size.
int64_t FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (path.empty() || !GetFileAttributesExW(win32::Widen(path).c_str(), GetFileExInfoStandard, &data)) return -1;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
    return (int64_t(data.nFileSizeHigh) << 32) | int64_t(data.nFileSizeLow);
}

bool MoveFileReplacing(const std::string& from, const std::string& to) {
    return MoveFileExW(win32::Widen(from).c_str(), win32::Widen(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

// The first query asks only for the type and the byte size, and only string types are read. The
// buffer has one spare character because a stored value may lack its null. After the read, the
// text is cut to the bytes actually returned and trailing nulls are dropped. Any failure gives an
// empty string.
std::string ReadUserRegistryText(const std::string& key, const std::string& value) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, win32::Widen(key).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return std::string();
    std::wstring text;
    DWORD type = 0;
    DWORD size = 0;
    const std::wstring wideValue = win32::Widen(value);
    if (RegQueryValueExW(opened, wideValue.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
        text.resize(size / sizeof(wchar_t) + 1);
        if (RegQueryValueExW(opened, wideValue.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()),
                             &size) != ERROR_SUCCESS)
            text.clear();
        text.resize(std::min<size_t>(text.size(), size / sizeof(wchar_t)));
        while (!text.empty() && text.back() == L'\0') text.pop_back();
    }
    RegCloseKey(opened);
    return win32::Narrow(text);
}

std::vector<std::string> ProgramArguments() {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!list) return arguments;
    // Starts at 1 to skip argument 0, the program's own path.
    for (int i = 1; i < count; ++i) arguments.push_back(win32::Narrow(list[i], int(lstrlenW(list[i]))));
    LocalFree(list);
    return arguments;
}

bool ShellOpen(WindowHandle owner, const std::string& file, const std::string& parameters) {
    const std::wstring wideFile = win32::Widen(file);
    const std::wstring wideParameters = win32::Widen(parameters);
    HINSTANCE result = ShellExecuteW(reinterpret_cast<HWND>(owner), L"open", wideFile.c_str(),
                                     wideParameters.empty() ? nullptr : wideParameters.c_str(), nullptr, SW_SHOWNORMAL);
    // ShellExecuteW signals success with a value above 32; a value of 32 or below is an error
    // code.
    return reinterpret_cast<intptr_t>(result) > 32;
}

}  // namespace platform
