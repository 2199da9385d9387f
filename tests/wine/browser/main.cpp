// quillet_test_browser.exe: a stand-in for the Tarnu game browser under Wine. It builds the
// window chain of the IE-engine edition ("/ie") or the Chrome-engine edition ("/chrome"; without
// a switch, the edition that the program's file name suggests: "TarnuChrome.exe" is the Chrome
// one) and shows the simulated game in the plug-in window on the real clock: painted on the
// screen and when asked to print itself, fed with the mouse and key messages posted to it. The
// game starts as the demo's does, on the morning of a day; "/speed N" makes its walks, fights and
// routes N times as quick. The end-to-end driver talks to it through the commands of
// browser_protocol.h.
#include <algorithm>
#include <windows.h>
#include <shellapi.h>

#include <fstream>
#include <memory>
#include <string>

#include "browser/browser_protocol.h"
#include "browser/game_report.h"
#include "browser/quiz_questions.h"
#include "browser/window_chain.h"
#include "platform/platform.h"
#include "sim/game.h"
#include "sim/scenarios.h"
#include "sim/story.h"
#include "sim/timed_events.h"
#include "sim/trade.h"

namespace {

constexpr UINT_PTR FrameTimerId = 1;
constexpr int FrameTimerMs = 100;  // the game keeps moving on the screen

// The one running game, shared by the window procedures and the command handler. WinMain makes it
// before any window exists.
std::shared_ptr<sim::Game> TheGame;
// Filled only when BuildBrowserWindows returns, so the procedures see null handles while the
// windows are being created.
testbrowser::BrowserWindows Windows;

// Converts in two passes. The first pass returns the byte count including the terminator, so the
// string is sized one less. A failed or empty conversion gives an empty string.
std::string Narrow(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

// Paints the game at the plug-in window's current client size, so the screen, printing and the
// picture command all get the same frame. A zero-sized client gives an empty image without
// painting.
PixelImage GameFrame() {
    RECT client;
    GetClientRect(Windows.plugin, &client);
    PixelImage frame;
    frame.resize(client.right, client.bottom);
    if (!frame.empty()) sim::PaintGame(*TheGame, frame);
    return frame;
}

void DrawPicture(HDC dc, const PixelImage& picture) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    // A negative height makes the bitmap top-down, so row 0 of the picture lands at the top of the
    // window.
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, DWORD(picture.width), DWORD(picture.height), 0, 0, 0, UINT(picture.height),
                      picture.pixels.data(), &info, DIB_RGB_COLORS);
}

// The advertisement: a plain banner.
void DrawAdvert(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(RGB(0xE0, 0xA0, 0x30));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
}

void DrawPlugin(HWND window, HDC dc) {
    if (window == Windows.plugin) DrawPicture(dc, GameFrame());
    else DrawAdvert(window, dc);
}

bool IsGameInput(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           message == WM_IME_CHAR || message == WM_PASTE;
}

LRESULT CALLBACK PluginProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // Reports the background as erased so nothing is filled before the paint. The paint then
        // covers the whole client with the frame or the banner.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            DrawPlugin(window, dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_PRINT:
        case WM_PRINTCLIENT:
            // When printing, the target device context arrives in wParam, and the same drawing
            // goes into it as onto the screen.
            DrawPlugin(window, HDC(wParam));
            return 0;
        default:
            // Mouse, key and text input reaches the game only through the game's plug-in window;
            // the same messages on the advertisement fall through to default handling. The repaint
            // is queued so the next frame shows the effect.
            if (window == Windows.plugin && IsGameInput(message)) {
                sim::HandleGameMessage(*TheGame, message, uintptr_t(wParam), intptr_t(lParam));
                InvalidateRect(window, nullptr, FALSE);
                return 0;
            }
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Truncates any old file. The result is the stream's state after writing, so a path that cannot be
// opened gives false.
bool WriteReport(const std::string& path, size_t lastEvents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    testbrowser::WriteGameReport(sim::ReadGame(*TheGame), out, lastEvents);
    return bool(out);
}

// Splits at the first space: the verb comes before it and the rest after it, or the rest is empty
// when there is no space. Numbers come from atoi, so a missing or non-numeric argument reads as 0.
bool RunCommand(const std::string& command) {
    const size_t space = command.find(' ');
    const std::string verb = command.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : command.substr(space + 1);
    if (verb == "quiz") {
        const int count = std::atoi(rest.c_str());
        std::vector<sim::QuizQuestion> questions = testbrowser::QuizFromBank(count);
        // Rejects a non-positive count and any shortfall. If the bank cannot be loaded or yields
        // fewer usable questions than asked, no quiz opens.
        if (count <= 0 || int(questions.size()) != count) return false;
        sim::ChangeGame(*TheGame, [&](sim::GameState& s) { sim::OpenQuiz(s, questions); });
        InvalidateRect(Windows.plugin, nullptr, FALSE);
        return true;
    }
    if (verb == "dailyloop") {
        const int ring = std::atoi(rest.c_str());
        // Rings run from 1 to 20. The panel is reset to its standard entries before the loop is
        // placed at that ring.
        if (ring < 1 || ring > 20) return false;
        sim::ChangeGame(*TheGame, [ring](sim::GameState& s) {
            sim::StandardPanel(s);
            sim::DailyLoopAccepted(s, ring, 20, 3);
        });
        InvalidateRect(Windows.plugin, nullptr, FALSE);
        return true;
    }
    if (verb == "ranking") {
        sim::ChangeGame(*TheGame, [](sim::GameState& s) { s.trialRanking.iconShown = true; });
        InvalidateRect(Windows.plugin, nullptr, FALSE);
        return true;
    }
    if (verb == "trade") {
        const int done = std::atoi(rest.c_str());
        // The empty check is needed because atoi of an empty string is 0, which is a valid count.
        // The value must also stay below TradeDailyLimit.
        if (rest.empty() || done < 0 || done >= sim::TradeDailyLimit) return false;
        sim::ChangeGame(*TheGame, [done](sim::GameState& s) { sim::TradeDayDone(s, done); });
        return true;
    }
    if (verb == "story") {
        const int quest = std::atoi(rest.c_str());
        if (rest.empty() || quest < 0 || quest >= sim::StoryQuestCount) return false;
        sim::ChangeGame(*TheGame, [quest](sim::GameState& s) {
            // In place of the morning's main quest, which is not the story's.
            s.tracker.erase(std::remove_if(s.tracker.begin(), s.tracker.end(),
                                           [&](const sim::TrackedQuest& q) { return q.tag == "主" && q.id != s.story.trackedId; }),
                            s.tracker.end());
            if (quest == 0) sim::FreshCharacter(s);
            else sim::StoryAt(s, quest);
        });
        InvalidateRect(Windows.plugin, nullptr, FALSE);
        return true;
    }
    if (verb == "worldboss") {
        const int minutes = std::atoi(rest.c_str());
        // Accepts 1 to 60 minutes. The boss is announced at the current local hour and minute,
        // with the current monotonic milliseconds passed alongside.
        if (minutes < 1 || minutes > 60) return false;
        sim::ChangeGame(*TheGame, [minutes](sim::GameState& s) {
            const platform::LocalTime t = platform::LocalNow();
            sim::AnnounceWorldBoss(s, platform::MonotonicMs(), {t.hour, t.minute, sim::CalendarKind::WorldBoss, "", minutes, 0});
        });
        InvalidateRect(Windows.plugin, nullptr, FALSE);
        return true;
    }
    // The report ends with the last events, for a test that failed to say what the game saw.
    if (verb == "report") return !rest.empty() && WriteReport(rest, 20);
    if (verb == "events") return !rest.empty() && WriteReport(rest, sim::MaxGameEvents);
    // The picture comes from GameFrame, so its size is the plug-in's current client size.
    if (verb == "picture") return !rest.empty() && platform::WritePngFile(rest, GameFrame());
    return false;
}

LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // Ticks every FrameTimerMs so the plug-in repaints even without input.
            SetTimer(window, FrameTimerId, FrameTimerMs, nullptr);
            return 0;
        case WM_TIMER:
            // Checks the plug-in handle first because the timer belongs to the frame, which exists
            // before the plug-in is made and stored.
            if (Windows.plugin) InvalidateRect(Windows.plugin, nullptr, FALSE);
            return 0;
        case WM_COPYDATA: {
            const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            // A message with another tag or no data gets 0, the same reply as a failed command.
            if (!data || data->dwData != testbrowser::CommandTag || !data->lpData) return 0;
            // The command is built from exactly cbData bytes, so the sender need not include a
            // terminator.
            return RunCommand(std::string(static_cast<const char*>(data->lpData), data->cbData)) ? 1 : 0;
        }
        case WM_DESTROY:
            KillTimer(window, FrameTimerId);
            // Ends the message loop in WinMain, so closing the frame ends the program.
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

struct Options {
    testbrowser::Edition edition = testbrowser::Edition::InternetExplorer;
    int speed = 1;
};

// Any occurrence of Chrome in the module's full path gives the first guess at the edition.
// Switches then override it, and the last one given wins. /speed consumes the next argument: a
// non-number reads as 0 and is clamped to 1, and anything above 100 becomes 100.
Options ChosenOptions() {
    Options options;
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (std::wstring(path).find(L"Chrome") != std::wstring::npos) options.edition = testbrowser::Edition::Chrome;
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; arguments && i < count; ++i) {
        const std::string argument = Narrow(arguments[i]);
        if (argument == "/chrome") options.edition = testbrowser::Edition::Chrome;
        if (argument == "/ie") options.edition = testbrowser::Edition::InternetExplorer;
        if (argument == "/speed" && i + 1 < count) options.speed = std::clamp(std::atoi(Narrow(arguments[++i]).c_str()), 1, 100);
    }
    if (arguments) LocalFree(arguments);
    return options;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const Options options = ChosenOptions();
    TheGame = sim::NewGame();
    // Sets the game to the morning and the chosen speed before the windows exist, so their first
    // paint already shows that state.
    sim::ChangeGame(*TheGame, [&](sim::GameState& s) {
        sim::MorningOfTheDay(s);
        s.speed = options.speed;
    });
    Windows = testbrowser::BuildBrowserWindows(instance, options.edition, FrameProcedure, PluginProcedure);
    // Exits with 1 when the frame or the game's plug-in window could not be made; the
    // advertisement window is not required.
    if (!Windows.frame || !Windows.plugin) return 1;
    MSG message;
    // Runs until WM_QUIT, when GetMessageW returns 0, or until an error, when it returns -1.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
