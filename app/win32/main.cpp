// quillet.exe: process start.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "app/core/command_line.h"
#include "app/core/installed_routines.h"
#include "app/core/startup.h"
#include "app/win32/control_window.h"
#include "app/win32/splash_window.h"
#include "engine/run_control.h"
#include "gamewindow/window_globals.h"
#include "platform/platform.h"
#include "resources/embedded.h"

namespace {

std::string ProgramVersion() {
    std::span<const uint8_t> bytes = EmbeddedResource("version.txt");
    std::string version(bytes.begin(), bytes.end());
    while (!version.empty() && (version.back() == '\n' || version.back() == '\r' || version.back() == ' '))
        version.pop_back();
    return version;
}

bool HasArgument(const wchar_t* wanted) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) return false;
    bool found = false;
    for (int i = 1; i < count && !found; ++i) found = lstrcmpW(arguments[i], wanted) == 0;
    LocalFree(arguments);
    return found;
}

// A windowed program has no console of its own; this reaches a redirected standard output.
void WriteToStandardOutput(const std::string& text) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!out || out == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(out, text.data(), DWORD(text.size()), &written, nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (HasArgument(L"--version")) {
        WriteToStandardOutput("Quillet " + ProgramVersion() + "\n");
        return 0;
    }
    if (HasArgument(L"--help")) {
        platform::ShowMessageBox(0, CommandLineHelpText(), "Quillet " + ProgramVersion(), platform::MessageButtons::Ok, 0);
        return 0;
    }
    // Global initialisation: the UI thread's identity and the routine table, before any window.
    UiThreadId = platform::CurrentThreadId();
    InstallRoutines();

    // The splash window's creation runs the start-up sequence; the control window is made there.
    HWND splash = CreateSplashWindow(instance, [instance] {
        StartupSequence([instance]() -> platform::WindowHandle {
            // The browser's rectangle is still unmeasured here, so this opens at (5, 125).
            const Rect browser = BrowserScreenRect.get();
            return platform::WindowHandle(CreateControlWindow(instance, browser.x + 5, browser.y + 125));
        });
    });
    if (!splash) return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
