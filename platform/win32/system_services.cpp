// Start-up services over the real Win32 API: CreateProcess, the version from ntdll, ShowWindow
// and one WinINet request.
#include <windows.h>
#include <wininet.h>

#include <cwctype>

#include "platform/platform.h"
#include "platform/win32/gdi_handles.h"
#include "platform/win32/utf16.h"

namespace platform {

// The path is quoted so that spaces in it stay within the program's name. Parameters follow as
// given, unquoted. True means only that the process started; its exit code is not read, even when
// waiting.
bool StartProcess(const std::string& file, const std::string& parameters, bool wait) {
    const std::wstring path = win32::Widen(file);
    // CreateProcess may write into the command line, so it gets a buffer of its own.
    std::wstring commandLine = L"\"" + path + L"\"";
    if (!parameters.empty()) commandLine += L" " + win32::Widen(parameters);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // No handles are inherited and no creation flags are set; the child gets this process's
    // environment and current directory.
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    if (wait) WaitForSingleObject(process.hProcess, INFINITE);
    // Both handles are closed whether or not the call waited; the new process keeps running
    // regardless.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// GetVersion and GetVersionEx report 6.2 to programs without a manifest entry for newer
// systems; RtlGetVersion tells the truth.
OsVersionNumber OsVersion() {
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof info;
    // GetModuleHandleW only looks up a loaded module and takes no reference, so nothing is freed
    // later.
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto rtlGetVersion =
        ntdll ? reinterpret_cast<RtlGetVersionFunction>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
              : nullptr;
    // RtlGetVersion returns 0 on success. Without it, GetVersion's low word holds the major
    // version in its low byte and the minor in its high byte.
    if (rtlGetVersion && rtlGetVersion(&info) == 0) return {int(info.dwMajorVersion), int(info.dwMinorVersion)};
    const DWORD version = GetVersion();
    return {int(LOBYTE(LOWORD(version))), int(HIBYTE(LOWORD(version)))};
}

bool ShowWindowMaximised(WindowHandle window) {
    HWND hwnd = win32::ToHwnd(window);
    if (!IsWindow(hwnd)) return false;
    // ShowWindow's result is the window's previous visibility, not success, so any existing window
    // gives true.
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    return true;
}

namespace {

bool IsHttpAddress(const std::wstring& address) {
    std::wstring lead = address.substr(0, 8);
    for (wchar_t& c : lead) c = wchar_t(std::towlower(c));
    return lead.rfind(L"http://", 0) == 0 || lead.rfind(L"https://", 0) == 0;
}

// Closes a WinINet handle when it goes out of scope.
struct InternetHandle {
    HINTERNET handle = nullptr;
    ~InternetHandle() {
        if (handle) InternetCloseHandle(handle);
    }
};

}  // namespace

bool HttpGet(const std::string& address, size_t maxBytes, std::vector<uint8_t>& body) {
    body.clear();
    const std::wstring url = win32::Widen(address);
    // InternetOpenUrl would also take ftp and file addresses.
    if (!IsHttpAddress(url)) return false;
    // The proxy settings come from the system's configuration.
    InternetHandle session{InternetOpenW(L"Quillet", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)};
    if (!session.handle) return false;
    // The same 15-second limit applies to connecting, sending and receiving.
    DWORD timeoutMs = 15000;
    InternetSetOptionW(session.handle, INTERNET_OPTION_CONNECT_TIMEOUT, &timeoutMs, sizeof timeoutMs);
    InternetSetOptionW(session.handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeoutMs, sizeof timeoutMs);
    InternetSetOptionW(session.handle, INTERNET_OPTION_SEND_TIMEOUT, &timeoutMs, sizeof timeoutMs);
    // The answer is fetched afresh, not from the cache, is not written to the cache, shows no
    // dialog and sends or keeps no cookies.
    InternetHandle request{InternetOpenUrlW(session.handle, url.c_str(), nullptr, 0,
                                            INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI |
                                                INTERNET_FLAG_NO_COOKIES,
                                            0)};
    if (!request.handle) return false;
    DWORD status = 0;
    DWORD statusSize = sizeof status;
    // Any status other than 200 fails, 204 included.
    if (!HttpQueryInfoW(request.handle, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &statusSize, nullptr) ||
        status != 200)
        return false;
    char buffer[4096];
    for (;;) {
        DWORD read = 0;
        if (!InternetReadFile(request.handle, buffer, sizeof buffer, &read)) {
            // body is cleared on every failure, so a caller never sees part of a body.
            body.clear();
            return false;
        }
        // A read of 0 bytes marks the end of the body.
        if (read == 0) return true;
        // A body of exactly maxBytes is accepted. Example: maxBytes 10000, after two full reads
        // (8192) a third full read would reach 12288 and fails.
        if (body.size() + read > maxBytes) {
            body.clear();
            return false;
        }
        body.insert(body.end(), buffer, buffer + read);
    }
}

// Ends the process at once with exit code 0; the calling thread's stack is not unwound, so its
// locals' destructors do not run.
void EndProgram() { ExitProcess(0); }

}  // namespace platform
