/*
 * Builds and drives one end-to-end scenario. InstallSession copies the executables into a scratch
 * folder and sets the registry, StartBrowser and StartQuillet find the windows, and CloseQuillet
 * and EndSession take them down again. Every wait is capped by Within against the session's single
 * deadline, so all steps of a scenario share one time budget. Checks go through Expect, which
 * marks the session failed. ReportFailure then reads the activity list from quillet's live control
 * window and the game's state from the browser through WM_COPYDATA commands, so it must run before
 * the control window closes.
 */
#include "e2e/session.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "browser/browser_protocol.h"
#include "platform/platform.h"
#include "support/check.h"

namespace e2e {
namespace {

// TopWindowOf matches this class to find quillet's control window.
constexpr wchar_t ControlWindowClass[] = L"QuilletControlWindow";
// Keys under HKEY_CURRENT_USER holding each edition's InstallPath value.
constexpr wchar_t IeKey[] = L"SOFTWARE\\TarnuBrowser";
constexpr wchar_t ChromeKey[] = L"SOFTWARE\\TarnuChrome";

std::wstring ChromeExecutable(const Session& s) { return s.folder + L"TarnuChrome.exe"; }
// The Internet Explorer edition lives in a TarnuBrowser subfolder, which InstallSession creates
// before copying.
std::wstring IeExecutable(const Session& s) { return s.folder + L"TarnuBrowser\\Tarnu.exe"; }

}  // namespace

std::wstring ResultsFolder() {
    wchar_t configured[MAX_PATH] = {};
    // The environment variable, when set, is taken as a folder without a trailing backslash and is
    // not created here.
    if (GetEnvironmentVariableW(L"QUILLET_WINE_RESULTS", configured, MAX_PATH) > 0) return std::wstring(configured) + L"\\";
    // By default the folder sits two levels above the program. It is created when missing, and the
    // call just fails when it already exists.
    const std::wstring folder = ProgramFolder() + L"..\\..\\wine-logs\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Result file names include this bits-per-pixel value, so runs at different display depths do not
// overwrite each other.
int DisplayDepth() {
    HDC screen = GetDC(nullptr);
    const int depth = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    return depth;
}

bool InstallSession(Session& s, Edition edition, const std::string& name, const std::wstring& folder) {
    // The reset drops any handles without closing them, so a previous session must have gone
    // through EndSession first.
    s = Session{};
    s.edition = edition;
    s.name = name;
    // The two-minute budget starts here, so the copying counts against it too.
    s.deadline = GetTickCount64() + ScenarioLimitMs;
    s.folder = ProgramFolder() + folder + L"\\";
    CreateDirectoryW(s.folder.c_str(), nullptr);
    CreateDirectoryW((s.folder + L"TarnuBrowser").c_str(), nullptr);
    const std::wstring browser = ProgramFolder() + L"quillet_test_browser.exe";
    const std::wstring quillet = ProgramFolder() + L"..\\..\\app\\win32\\quillet.exe";
    // Copies may fail while an earlier copy still runs; the one there is then the same build.
    CopyOneFile(browser, ChromeExecutable(s));
    CopyOneFile(browser, IeExecutable(s));
    CopyOneFile(quillet, s.folder + L"quillet.exe");
    const bool ok = FileThere(ChromeExecutable(s)) && FileThere(IeExecutable(s)) && FileThere(s.folder + L"quillet.exe");
    Expect(s, ok, "quillet.exe and the test browser are in the scratch folder", Narrow(s.folder));
    // The install path is the folder, written with its closing backslash.
    SetInstallPath(ChromeKey, edition == Edition::Chrome ? s.folder : L"");
    // The other edition's value is removed, so only this edition's key points at the scratch
    // folder.
    SetInstallPath(IeKey, edition == Edition::InternetExplorer ? s.folder : L"");
    return ok;
}

// Only the name, the failure flags and the deadline are reset. The running processes and found
// windows stay as they are.
void BeginScenario(Session& s, const std::string& name, int limitMs) {
    s.name = name;
    s.failed = false;
    s.reported = false;
    s.deadline = GetTickCount64() + ULONGLONG(limitMs);
}

int Within(const Session& s, int ms) {
    const ULONGLONG now = GetTickCount64();
    // Time left is clamped to 0 once the deadline has passed. With the deadline 120000 ms after
    // the start, at 119000 ms Within(s, 10000) gives 1000. At 0, WaitUntil checks only once.
    const int left = now >= s.deadline ? 0 : int(s.deadline - now);
    return left < ms ? left : ms;
}

bool StartBrowser(Session& s, const std::wstring& arguments) {
    const bool chrome = s.edition == Edition::Chrome;
    s.browser = StartProgram(chrome ? ChromeExecutable(s) : IeExecutable(s), arguments, s.folder);
    // Each edition's frame is searched by its own window class.
    const wchar_t* frameClass = chrome ? L"Chrome_WidgetWin_1" : L"_New_Tarnu";
    WaitUntil([&] { return (s.browserWindow = TopWindowOf(s.browser, frameClass)) != nullptr; }, Within(s, 20000));
    return Expect(s, s.browserWindow != nullptr, "the test browser shows its window");
}

bool StartQuillet(Session& s, bool waitForGame) {
    s.quillet = StartProgram(s.folder + L"quillet.exe", L"", s.folder);
    if (!Expect(s, s.quillet.handle != nullptr, "quillet.exe starts")) return false;
    // Only a control-window-class window owned by the started process counts.
    WaitUntil([&] { return (s.control = TopWindowOf(s.quillet, ControlWindowClass)) != nullptr; }, Within(s, 30000));
    if (!Expect(s, s.control != nullptr, "the control window appears")) return false;
    if (!waitForGame) return true;
    const bool found = WaitUntil(
        [&] {
            const std::vector<std::string> lines = ListLines(s.control);
            for (const std::string& line : lines)
                if (line.find("]游戏窗口高为：") != std::string::npos) return true;
            return false;
        },
        Within(s, 30000));
    return Expect(s, found, "the game window is found (its size lines are in the activity list)");
}

bool CloseQuillet(Session& s) {
    if (!s.quillet.handle) return true;
    // ListLines reads the live control window, so the report must come before WM_CLOSE.
    ReportFailure(s);  // while the activity list is still there
    if (s.control) PostMessageW(s.control, WM_CLOSE, 0, 0);
    // After up to 15 s, EndProcess terminates a process still running and clears the handle, so a
    // second CloseQuillet returns true at once.
    const bool ended = WaitForExit(s.quillet, Within(s, 15000));
    Expect(s, ended, "quillet.exe ends when its control window is closed");
    EndProcess(s.quillet);
    // browserWindow is kept, so browser commands still work after quillet ends.
    s.control = nullptr;
    return ended;
}

void EndSession(Session& s) {
    if (s.quillet.handle) {
        // Each program is asked to close first, given 5 s, and only then terminated.
        if (s.control) PostMessageW(s.control, WM_CLOSE, 0, 0);
        WaitForExit(s.quillet, 5000);
        EndProcess(s.quillet);
    }
    if (s.browser.handle) {
        if (s.browserWindow) PostMessageW(s.browserWindow, WM_CLOSE, 0, 0);
        WaitForExit(s.browser, 5000);
        EndProcess(s.browser);
    }
    s.control = nullptr;
    s.browserWindow = nullptr;
}

bool Expect(Session& s, bool passed, const char* what, const std::string& detail) {
    const std::string said = s.name + ": " + what + (detail.empty() ? "" : " (" + detail + ")");
    ::winetest::Record(passed, said.c_str(), __FILE__, __LINE__, detail);
    // The failed flag stays set until BeginScenario or InstallSession resets it.
    if (!passed) s.failed = true;
    return passed;
}

namespace {

std::string ResultName(const std::string& what, const char* ending) {
    // For `what` "failure_startup-ie" at 32 bpp and ending ".png" this gives
    // e2e_failure_startup-ie_32bpp.png in the results folder.
    return Narrow(ResultsFolder()) + "e2e_" + what + "_" + std::to_string(DisplayDepth()) + "bpp" + ending;
}

}  // namespace

void ReportFailure(Session& s) {
    // At most one report per scenario, since BeginScenario is what clears `reported`.
    if (!s.failed || s.reported) return;
    s.reported = true;
    std::printf("%s failed; the last lines of the activity log:\n", s.name.c_str());
    const std::vector<std::string> lines = ListLines(s.control);
    const size_t first = lines.size() > 30 ? lines.size() - 30 : 0;
    for (size_t i = first; i < lines.size(); ++i) std::printf("  | %s\n", lines[i].c_str());
    if (lines.empty()) std::printf("  | (no lines: the control window is gone or empty)\n");
    const std::string log = ResultName("failure_" + s.name, "_log.txt");
    // The file holds the whole list, not only the printed 30 lines, and replaces an earlier file
    // of the same name.
    if (std::ofstream out{log, std::ios::binary | std::ios::trunc}) {
        for (const std::string& line : lines) out << line << "\n";
        std::printf("  the whole activity list saved as %s\n", log.c_str());
    }
    const std::wstring state = s.folder + L"game_state_failure.txt";
    // The state file is written by the browser into the scratch folder and read back only when the
    // command succeeded.
    if (BrowserCommand(s, "report " + Narrow(state))) {
        std::printf("the game's state:\n");
        std::ifstream in(Narrow(state));
        for (std::string line; std::getline(in, line);) std::printf("  = %s\n", line.c_str());
    }
    const std::string events = ResultName("failure_" + s.name, "_game.txt");
    if (BrowserCommand(s, "events " + events)) std::printf("  the game's state with all its events saved as %s\n", events.c_str());
    const std::string file = ResultName("failure_" + s.name, ".png");
    if (platform::WritePngFile(file, WholeScreen())) std::printf("  screen saved as %s\n", file.c_str());
    std::fflush(stdout);
}

bool SaveGamePicture(Session& s, const std::string& what) {
    const std::string picture = ResultName(what, ".png");
    return Expect(s, BrowserCommand(s, "picture " + picture), "the game window's picture is saved", picture);
}

bool BrowserCommand(Session& s, const std::string& command) {
    if (!s.browserWindow) return false;
    COPYDATASTRUCT data = {};
    data.dwData = testbrowser::CommandTag;
    // The command is sent without a terminating null, and cbData gives its length.
    data.cbData = DWORD(command.size());
    data.lpData = const_cast<char*>(command.data());
    DWORD_PTR result = 0;
    // The timeout is capped by the scenario's time left. Success needs both a reply and a result
    // of exactly 1.
    return SendMessageTimeoutW(s.browserWindow, WM_COPYDATA, 0, LPARAM(&data), SMTO_ABORTIFHUNG, UINT(Within(s, 60000)),
                               &result) &&
           result == 1;
}

std::string GameText(Session& s, const std::string& key) {
    const std::wstring path = s.folder + L"game_state.txt";
    // The file is deleted first so that one left by an earlier report is not read as this one's.
    DeleteFileW(path.c_str());
    if (!BrowserCommand(s, "report " + Narrow(path))) return "";
    std::ifstream in(Narrow(path));
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "";
}

long long GameValue(Session& s, const std::string& key) {
    const std::string text = GameText(s, key);
    // An empty or missing value gives -1. Text that is not a number gives 0 through atoll.
    return text.empty() ? -1 : std::atoll(text.c_str());
}

bool HasLineEndingWith(const std::vector<std::string>& lines, const std::string& end) {
    for (const std::string& line : lines)
        if (line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0) return true;
    return false;
}

}  // namespace e2e
