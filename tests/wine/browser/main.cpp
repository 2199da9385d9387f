// quillet_test_browser.exe: a stand-in for the Tarnu game browser under Wine. It builds the
// window chain of the IE-engine edition ("/ie") or the Chrome-engine edition ("/chrome"; without
// a switch, the edition that the program's file name suggests: "TarnuChrome.exe" is the Chrome
// one) and shows the simulated game in the plug-in window on the real clock: painted on the
// screen and when asked to print itself, fed with the mouse and key messages posted to it. The
// end-to-end driver talks to it through the commands of browser_protocol.h.
#include <algorithm>
#include <windows.h>
#include <shellapi.h>

#include <fstream>
#include <memory>
#include <string>

#include "browser/browser_protocol.h"
#include "browser/quiz_questions.h"
#include "browser/window_chain.h"
#include "platform/platform.h"
#include "sim/game.h"
#include "sim/scenarios.h"

namespace {

constexpr UINT_PTR FrameTimerId = 1;
constexpr int FrameTimerMs = 100;  // the game keeps moving on the screen

std::shared_ptr<sim::Game> TheGame;
testbrowser::BrowserWindows Windows;

std::string Narrow(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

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
            DrawPlugin(window, HDC(wParam));
            return 0;
        default:
            if (window == Windows.plugin && IsGameInput(message)) {
                sim::HandleGameMessage(*TheGame, message, uintptr_t(wParam), intptr_t(lParam));
                InvalidateRect(window, nullptr, FALSE);
                return 0;
            }
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool WriteReport(const std::string& path) {
    const sim::GameState s = sim::ReadGame(*TheGame);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "width=" << s.width << "\nheight=" << s.height << "\nquiz_open=" << (s.quiz.open ? 1 : 0)
        << "\nquiz_questions=" << s.quiz.questions.size() << "\nquiz_current=" << s.quiz.current
        << "\nquiz_correct=" << s.quiz.correct << "\nevents=" << s.events.size() << "\n";
    // The last events, for a test that failed to say what the game saw.
    const size_t shown = std::min<size_t>(s.events.size(), 20);
    for (size_t i = s.events.size() - shown; i < s.events.size(); ++i)
        out << "event=" << s.events[i].ms << " " << s.events[i].what << "\n";
    return bool(out);
}

bool RunCommand(const std::string& command) {
    const size_t space = command.find(' ');
    const std::string verb = command.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : command.substr(space + 1);
    if (verb == "quiz") {
        const int count = std::atoi(rest.c_str());
        std::vector<sim::QuizQuestion> questions = testbrowser::QuizFromBank(count);
        if (count <= 0 || int(questions.size()) != count) return false;
        sim::ChangeGame(*TheGame, [&](sim::GameState& s) { sim::OpenQuiz(s, questions); });
        InvalidateRect(Windows.plugin, nullptr, FALSE);
        return true;
    }
    if (verb == "report") return !rest.empty() && WriteReport(rest);
    if (verb == "picture") return !rest.empty() && platform::WritePngFile(rest, GameFrame());
    return false;
}

LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            SetTimer(window, FrameTimerId, FrameTimerMs, nullptr);
            return 0;
        case WM_TIMER:
            if (Windows.plugin) InvalidateRect(Windows.plugin, nullptr, FALSE);
            return 0;
        case WM_COPYDATA: {
            const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            if (!data || data->dwData != testbrowser::CommandTag || !data->lpData) return 0;
            return RunCommand(std::string(static_cast<const char*>(data->lpData), data->cbData)) ? 1 : 0;
        }
        case WM_DESTROY:
            KillTimer(window, FrameTimerId);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

testbrowser::Edition ChosenEdition() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::string chosen;
    for (int i = 1; arguments && i < count; ++i) chosen = Narrow(arguments[i]);
    if (arguments) LocalFree(arguments);
    if (chosen == "/chrome") return testbrowser::Edition::Chrome;
    if (chosen == "/ie") return testbrowser::Edition::InternetExplorer;
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path).find(L"Chrome") != std::wstring::npos ? testbrowser::Edition::Chrome
                                                                     : testbrowser::Edition::InternetExplorer;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    TheGame = sim::NewGame();
    Windows = testbrowser::BuildBrowserWindows(instance, ChosenEdition(), FrameProcedure, PluginProcedure);
    if (!Windows.frame || !Windows.plugin) return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
