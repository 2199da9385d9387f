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
    // Chinese text reaches xdotool intact only in a UTF-8 locale.
    const std::string text = "export LC_ALL=C.UTF-8\n" + command + "\necho $? > " + status.unixPath + ".part && mv " + status.unixPath + ".part " +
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
    // For a Linux program Wine may leave garbage where the thread's handle should be: closing that
    // could close one of this program's own handles (its output, once).
    if (started && info.hProcess) {
        CloseHandle(info.hProcess);
        if (info.hThread) CloseHandle(info.hThread);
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
    static POINT last = {-100, -100};
    static ULONGLONG lastAt = 0;
    constexpr ULONGLONG DoubleClickGapMs = 700;  // beyond the system's double-click time
    if (std::abs(screen.x - last.x) < 8 && std::abs(screen.y - last.y) < 8 && GetTickCount64() - lastAt < DoubleClickGapMs)
        winetest::PumpMessagesFor(int(DoubleClickGapMs - (GetTickCount64() - lastAt)));
    // The pointer comes from a few pixels away, so that the window under it always sees it arrive.
    const POINT approach = {screen.x + 6, screen.y + 4};
    const bool clicked = Shell("xdotool mousemove --sync " + Point(approach) + " sleep 0.1 mousemove --sync " + Point(screen) +
                               " sleep 0.15 click 1 sleep 0.1");
    last = screen;
    lastAt = GetTickCount64();
    return clicked;
}

bool ClickCentreOf(HWND window) {
    RECT r = {};
    if (!GetWindowRect(window, &r)) return false;
    return ClickAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

bool Drag(POINT from, POINT to) {
    // In steps, as a hand moves: the window's move loop starts on the press and follows the moves.
    std::string command = "xdotool mousemove --sync " + Point(from) + " sleep 0.3 mousedown 1 sleep 0.5";
    constexpr int Steps = 8;
    for (int i = 1; i <= Steps; ++i)
        command += " mousemove " + Point({from.x + (to.x - from.x) * i / Steps, from.y + (to.y - from.y) * i / Steps}) +
                   " sleep 0.1";
    return Shell(command + " sleep 0.4 mouseup 1 sleep 0.3");
}

bool PressKeys(const std::string& keys) { return Shell("xdotool key --delay 80 " + keys); }

bool TypeCharacter(const std::string& character) {
    std::string quoted = "'";
    for (char c : character) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return Shell("xdotool type --delay 250 -- " + quoted + "'");
}

std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

}  // namespace xinput
