#include "support/x_input.h"

#include <cstdio>
#include <cstdlib>

#include "support/test_window.h"

namespace xinput {
namespace {

std::wstring Widen(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(size_t(length > 0 ? length - 1 : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), length);
    return wide;
}

// A scratch file by its Linux path and by the path Wine's Z: drive gives it.
struct ScratchFile {
    std::string unixPath;
    std::wstring windowsPath;
};

ScratchFile Scratch(const char* suffix) {
    static int counter = 0;
    const std::string path =
        "/tmp/quillet-x-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter) + suffix;
    std::wstring windows = L"Z:" + Widen(path);
    for (wchar_t& c : windows)
        if (c == L'/') c = L'\\';
    return {path, windows};
}

std::string Point(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

}  // namespace

bool Shell(const std::string& command, int timeoutMs) {
    const ScratchFile script = Scratch(".sh");
    const ScratchFile status = Scratch(".status");
    FILE* file = _wfopen(script.windowsPath.c_str(), L"wb");
    if (!file) return false;
    const std::string text = command + "\necho $? > " + status.unixPath + ".part && mv " + status.unixPath + ".part " +
                             status.unixPath + "\n";
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);

    // A Linux program started from Wine gives no handle to wait on: the script leaves its exit
    // status in a file, written whole under another name first.
    std::wstring line = L"Z:\\bin\\sh " + Widen(script.unixPath);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    const bool started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
    if (started) {
        if (info.hThread) CloseHandle(info.hThread);
        if (info.hProcess) CloseHandle(info.hProcess);
    }
    int code = -1;
    const ULONGLONG end = GetTickCount64() + ULONGLONG(timeoutMs);
    while (started && GetTickCount64() < end) {
        winetest::PumpMessagesFor(30);
        FILE* result = _wfopen(status.windowsPath.c_str(), L"rb");
        if (!result) continue;
        char buffer[16] = {};
        fread(buffer, 1, sizeof buffer - 1, result);
        fclose(result);
        code = std::atoi(buffer);
        break;
    }
    DeleteFileW(script.windowsPath.c_str());
    DeleteFileW(status.windowsPath.c_str());
    if (code != 0) std::printf("xinput: \"%s\" %s\n", command.c_str(), started ? "failed" : "could not be started");
    return code == 0;
}

bool ClickAt(POINT screen) {
    // The pointer comes from a few pixels away, so that the window under it always sees it arrive.
    const POINT approach = {screen.x + 6, screen.y + 4};
    return Shell("xdotool mousemove --sync " + Point(approach) + " sleep 0.1 mousemove --sync " + Point(screen) +
                 " sleep 0.15 click 1 sleep 0.1");
}

bool Drag(POINT from, POINT to) {
    const POINT middle = {(from.x + to.x) / 2, (from.y + to.y) / 2};
    return Shell("xdotool mousemove --sync " + Point(from) + " sleep 0.2 mousedown 1 sleep 0.2 mousemove " + Point(middle) +
                 " sleep 0.2 mousemove " + Point(to) + " sleep 0.3 mouseup 1 sleep 0.2");
}

bool PressKeys(const std::string& keys) { return Shell("xdotool key --delay 80 " + keys); }

}  // namespace xinput
