/*
 * Wraps the Win32 calls the end-to-end driver uses to act on other programs from outside:
 * UTF-8/UTF-16 conversion for captions and paths, starting and ending processes, the per-user
 * InstallPath registry value, polling waits, and queries on windows, controls and list boxes.
 * Reads from another process's windows go through SendMessageTimeoutW with SMTO_ABORTIFHUNG, so a
 * hung target gives an empty or false result instead of blocking the driver. A Process carries the
 * handle that EndProcess closes, and EndProcess resets the struct, so later waits and ends on it
 * do nothing.
 */
#include "e2e/desktop_tools.h"
#include "support/pictures.h"

namespace e2e {

std::wstring Widen(const std::string& text) {
    // With -1 as the source length the count includes the terminating null, so the string is sized
    // one less and the second call writes that null into the string's own terminator slot. For
    // "ab" the count is 3 and the result has 2 characters. A failed conversion returns 0 and gives
    // an empty string.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(size_t(length > 0 ? length - 1 : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), length);
    return wide;
}

std::string Narrow(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so the folder comes
    // back empty.
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

bool CopyOneFile(const std::wstring& from, const std::wstring& to) { return CopyFileW(from.c_str(), to.c_str(), FALSE) != 0; }

bool FileThere(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

Process StartProgram(const std::wstring& path, const std::wstring& arguments, const std::wstring& folder) {
    // The path is quoted so that spaces in the scratch folder do not split it. The line is passed
    // as a writable buffer because CreateProcessW may modify it.
    std::wstring line = L"\"" + path + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    Process process;
    // On failure the returned Process has a null handle, which WaitForExit treats as already ended
    // and EndProcess ignores.
    if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup, &info))
        return process;
    // Only the process handle is kept. The primary thread's handle is closed at once so it is not
    // leaked.
    CloseHandle(info.hThread);
    process.handle = info.hProcess;
    process.id = info.dwProcessId;
    return process;
}

bool WaitForExit(Process& process, int ms) {
    // A null handle counts as exited, so waiting on a program that never started succeeds at once.
    return !process.handle || WaitForSingleObject(process.handle, DWORD(ms)) == WAIT_OBJECT_0;
}

void EndProcess(Process& process) {
    if (!process.handle) return;
    // Only a process still running is terminated. The wait of up to 5 s lets the termination
    // finish before the handle is closed.
    if (WaitForSingleObject(process.handle, 0) != WAIT_OBJECT_0) {
        TerminateProcess(process.handle, 1);
        WaitForSingleObject(process.handle, 5000);
    }
    CloseHandle(process.handle);
    process = {};
}

void SetInstallPath(const wchar_t* key, const std::wstring& path) {
    HKEY opened = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr) != ERROR_SUCCESS)
        return;
    // The key is created when missing. The value's byte size includes the terminating null, as
    // REG_SZ expects.
    if (path.empty())
        RegDeleteValueW(opened, L"InstallPath");
    else
        RegSetValueExW(opened, L"InstallPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       DWORD((path.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(opened);
}

bool WaitUntil(const std::function<bool()>& ready, int ms) {
    // A negative limit is clamped to 0, so `ready` is still checked once. It is checked before the
    // deadline test, so a condition that becomes true right at the deadline still counts.
    const ULONGLONG end = GetTickCount64() + ULONGLONG(ms > 0 ? ms : 0);
    while (true) {
        if (ready()) return true;
        if (GetTickCount64() >= end) return false;
        Sleep(100);
    }
}

HWND TopWindowOf(const Process& process, const wchar_t* className) {
    // Top-level windows of the class are walked in order. The first one owned by the process is
    // returned, and other programs' windows of the same class are skipped.
    for (HWND window = FindWindowExW(nullptr, nullptr, className, nullptr); window;
         window = FindWindowExW(nullptr, window, className, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == process.id) return window;
    }
    return nullptr;
}

std::string TitleOf(HWND window) {
    wchar_t buffer[512] = {};
    DWORD_PTR copied = 0;
    // The buffer holds 512 characters including the null, so longer titles are cut. A hung or
    // failed window gives "".
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 512, LPARAM(buffer), SMTO_ABORTIFHUNG, 2000, &copied)) return "";
    return Narrow(buffer);
}

HWND ChildWithCaption(HWND window, const std::string& caption, const wchar_t* className) {
    // Only direct children are searched, not their own children.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (className) {
            wchar_t kind[64] = {};
            GetClassNameW(child, kind, 64);
            // Class names are compared without regard to case.
            if (lstrcmpiW(kind, className) != 0) continue;
        }
        if (TitleOf(child) == caption) return child;
    }
    return nullptr;
}

// The click is posted, not sent, so the driver never waits while the target handles the click.
void Press(HWND control) { PostMessageW(control, BM_CLICK, 0, 0); }

bool IsChecked(HWND control) {
    DWORD_PTR state = 0;
    // Only BST_CHECKED counts. An indeterminate box, or one that does not answer within 2 s, reads
    // as unchecked.
    return SendMessageTimeoutW(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state) && state == BST_CHECKED;
}

std::vector<std::string> ListLines(HWND window) {
    std::vector<std::string> lines;
    HWND list = window ? FindWindowExW(window, nullptr, L"LISTBOX", nullptr) : nullptr;
    DWORD_PTR count = 0;
    if (!list || !SendMessageTimeoutW(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count)) return lines;
    // A count that came back as LB_ERR ends the loop at once.
    for (DWORD_PTR i = 0; i < count && count != DWORD_PTR(LB_ERR); ++i) {
        DWORD_PTR length = 0;
        if (!SendMessageTimeoutW(list, LB_GETTEXTLEN, i, 0, SMTO_ABORTIFHUNG, 2000, &length) || length == DWORD_PTR(LB_ERR))
            break;
        // One extra character leaves room for the null that LB_GETTEXT writes.
        std::wstring text(size_t(length) + 1, L'\0');
        DWORD_PTR copied = 0;
        if (!SendMessageTimeoutW(list, LB_GETTEXT, i, LPARAM(text.data()), SMTO_ABORTIFHUNG, 2000, &copied)) break;
        // The string is trimmed to the characters copied, never past the reported length, so the
        // trailing null is dropped.
        text.resize(size_t(copied) <= length ? size_t(copied) : size_t(length));
        lines.push_back(Narrow(text));
    }
    return lines;
}

bool Responds(HWND window, int ms) {
    DWORD_PTR result = 0;
    // WM_NULL does nothing. A reply within `ms` only shows that the window's thread is pumping
    // messages.
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, UINT(ms), &result) != 0;
}

// The rectangle starts at the origin and has the primary display's size.
PixelImage WholeScreen() { return winetest::ScreenPicture({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}); }

}  // namespace e2e
