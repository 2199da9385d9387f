// wine_e2e_test: the real quillet.exe beside the test browser, driven from outside like a player:
// start-up in both browser editions, the quiz, the settings file over a restart, a run started
// and stopped, background mode (F10), and the recognition picture of a miss. Each scenario has two
// minutes; a failed one prints the activity log's last lines and saves a picture of the screen in
// the results folder.
#include <cstdio>
#include <string>

#include "app/core/control_table.h"
#include "browser/browser_protocol.h"
#include "engine/recognition_pictures.h"
#include "platform/platform.h"
#include "e2e/session.h"
#include "play/player.h"
#include "support/check.h"

namespace {

using namespace e2e;

bool TitleSettled(const std::string& title) {
    return title == std::string(ControlWindowTitle) + "-Win7" || title == std::string(ControlWindowTitle) + "-Xp";
}

// Start-up finds the browser of the edition and the game window in it: the title animation
// ends with the suffix kept, and the width and height lines are in the activity list.
void StartUpFindsTheGame(Edition edition, const std::string& name) {
    Session s;
    if (InstallSession(s, edition, name) && StartBrowser(s) && StartQuillet(s, true)) {
        std::string title;
        const bool settled = WaitUntil([&] { return TitleSettled(title = TitleOf(s.control)); }, Within(s, 10000));
        Expect(s, settled, "the title animation ends on the title with its system suffix", title);
        const std::vector<std::string> lines = ListLines(s.control);
        Expect(s, HasLineEndingWith(lines, "]游戏窗口宽为：1000"), "the width line shows 1000");
        Expect(s, HasLineEndingWith(lines, "]游戏窗口高为：600"), "the height line shows 600");
        bool warned = false;
        for (const std::string& line : lines) warned = warned || line.rfind("警告：", 0) == 0;
        Expect(s, !warned, "no size warning for a 1000-pixel game");
        Expect(s, IsZoomed(s.browserWindow) != 0, "the browser is brought up maximised");
        CloseQuillet(s);
    }
    ReportFailure(s);
    EndSession(s);
}

// The quiz end to end: the bank loaded by its button, a 10-question quiz answered by the quiz
// button, every answer right in the game.
void QuizEndToEnd() {
    Session s;
    if (InstallSession(s, Edition::Chrome, "quiz") && StartBrowser(s) && StartQuillet(s, true)) {
        // The control window opens over the game; the player moves it aside to watch the quiz.
        RECT browser = {};
        GetWindowRect(s.browserWindow, &browser);
        SetWindowPos(s.control, nullptr, 5, browser.bottom + 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Expect(s, BrowserCommand(s, "quiz 10"), "the game opens a 10-question quiz");
        HWND load = ChildWithCaption(s.control, "加载题库", L"Button");
        HWND answer = ChildWithCaption(s.control, "自动答题", L"Button");
        if (Expect(s, load && answer, "the quiz page's buttons are found by their captions")) {
            Press(load);
            // Once the bank is in, its load button is greyed and the quiz button usable.
            const bool loaded =
                WaitUntil([&] { return !IsWindowEnabled(load) && IsWindowEnabled(answer); }, Within(s, 60000));
            Expect(s, loaded, "the bank loads: its button greyed, the quiz button usable");
            Press(answer);
            long long current = 0;
            WaitUntil([&] { return (current = GameValue(s, "quiz_current")) >= 10; }, Within(s, 90000));
            Expect(s, current == 10, "all ten questions are answered", std::to_string(current));
            const long long correct = GameValue(s, "quiz_correct");
            Expect(s, correct == 10, "every answer is right", std::to_string(correct));
            SaveGamePicture(s, "game_after_quiz");
        }
        CloseQuillet(s);
    }
    ReportFailure(s);
    EndSession(s);
}

// Closing with "记忆配置" ticked writes the settings file; the next start shows what was set.
void SettingsSurviveARestart() {
    Session s;
    if (InstallSession(s, Edition::InternetExplorer, "settings") && StartBrowser(s)) {
        const std::wstring settings = s.folder + L"Tarnu_kqpdn.ini";
        DeleteFileW(settings.c_str());
        // Waiting for the game window also waits until start-up has let go of the window's thread.
        if (StartQuillet(s, true)) {
            HWND remember = nullptr, trade = nullptr;
            WaitUntil([&] {
                remember = ChildWithCaption(s.control, "记忆配置", L"Button");
                trade = ChildWithCaption(s.control, "跑商", L"Button");
                return remember && trade;
            }, Within(s, 15000));
            if (Expect(s, remember && trade, "the boxes are found by their captions")) {
                Expect(s, IsChecked(remember), "\"记忆配置\" starts ticked");
                Press(trade);
                Expect(s, WaitUntil([&] { return IsChecked(trade); }, Within(s, 5000)), "a click ticks \"跑商\"");
            }
            CloseQuillet(s);
            Expect(s, FileThere(settings), "closing writes the settings file next to the program");
        }
        if (!s.failed && StartQuillet(s, true)) {
            HWND trade = nullptr;
            WaitUntil([&] { return (trade = ChildWithCaption(s.control, "跑商", L"Button")) != nullptr; }, Within(s, 15000));
            const bool restored = trade && WaitUntil([&] { return IsChecked(trade); }, Within(s, 15000));
            std::string saved;
            if (!restored) {
                FILE* file = _wfopen(settings.c_str(), L"rb");
                char buffer[4096];
                for (size_t n; file && (n = fread(buffer, 1, sizeof buffer, file)) > 0;) saved.append(buffer, n);
                if (file) fclose(file);
            }
            Expect(s, restored, "the next start shows \"跑商\" ticked again", "settings file: " + saved);
            if (trade) Press(trade);
            WaitUntil([&] { return !IsChecked(trade); }, Within(s, 5000));
            CloseQuillet(s);
        }
        DeleteFileW(settings.c_str());
    }
    ReportFailure(s);
    EndSession(s);
}

// The start button starts a run and stops it again; the program keeps answering.
void StartThenStop() {
    Session s;
    if (InstallSession(s, Edition::InternetExplorer, "start-stop") && StartBrowser(s) && StartQuillet(s, true)) {
        HWND start = ChildWithCaption(s.control, "开始挂机", L"Button");
        if (Expect(s, start != nullptr, "the start button is found by its caption")) {
            Press(start);
            Expect(s, WaitUntil([&] { return TitleOf(start) == "停止挂机"; }, Within(s, 10000)), "the run starts",
                   TitleOf(start));
            Sleep(DWORD(Within(s, 3000)));
            Press(start);
            Expect(s, WaitUntil([&] { return TitleOf(start) == "开始挂机"; }, Within(s, 10000)), "the run stops",
                   TitleOf(start));
            Expect(s, Responds(s.control, 2000), "the control window answers after the stop");
            HWND trade = ChildWithCaption(s.control, "跑商", L"Button");
            if (trade) {
                Press(trade);
                Expect(s, WaitUntil([&] { return IsChecked(trade); }, Within(s, 5000)), "a box still takes clicks");
                Press(trade);
                WaitUntil([&] { return !IsChecked(trade); }, Within(s, 5000));
            }
        }
        CloseQuillet(s);
    }
    ReportFailure(s);
    EndSession(s);
}

constexpr int StatusTab = 4;  // "挂机状态显示"

// "保存识别截图" ticked by a click on the status tab, the quiz started with no quiz window in the game: the
// line that ends the quiz names a picture, which the program writes into 识别截图 next to its log
// file: the game window and the searched template beside it, the search's caption below.
void RecognitionPictureOfAMiss() {
    Session s;
    if (InstallSession(s, Edition::Chrome, "recognition-picture") && StartBrowser(s)) {
        const std::wstring folder = s.folder + Widen(RecognitionPictureFolderName) + L"\\";
        for (const platform::FolderFile& f : platform::FilesInFolder(Narrow(folder))) DeleteFileW((folder + Widen(f.name)).c_str());
        if (StartQuillet(s, true)) {
            HWND box = ChildWithCaption(s.control, "保存识别截图", L"Button");
            HWND load = ChildWithCaption(s.control, "加载题库", L"Button");
            HWND answer = ChildWithCaption(s.control, "自动答题", L"Button");
            if (Expect(s, box && load && answer, "the box and the quiz buttons are found by their captions")) {
                Expect(s, !IsChecked(box), "\"保存识别截图\" starts cleared");
                // The player's own click on the box, on its status tab.
                if (play::SelectTab(s, StatusTab)) play::SetTicked(s, "保存识别截图", true);
                Press(load);
                Expect(s, WaitUntil([&] { return !IsWindowEnabled(load) && IsWindowEnabled(answer); }, Within(s, 60000)),
                       "the bank loads");
                Press(answer);
                const std::string ending = "答题窗口需请手动打开 结束执行 [识别截图 ";
                std::string line;
                WaitUntil([&] {
                    for (const std::string& l : ListLines(s.control))
                        if (l.find(ending) != std::string::npos) line = l;
                    return !line.empty();
                }, Within(s, 20000));
                const size_t start = line.find(ending);
                const std::string name =
                    start == std::string::npos ? "" : line.substr(start + ending.size(), line.size() - start - ending.size() - 1);
                Expect(s, name.rfind("miss-", 0) == 0 && line.back() == ']', "the quiz's end names its picture", line);
                const std::wstring path = folder + Widen(name);
                std::vector<uint8_t> png;
                PixelImage picture;
                const bool written = !name.empty() && WaitUntil([&] {
                    return platform::ReadFileBytes(Narrow(path), png) && platform::DecodePng(png, picture);
                }, Within(s, 10000));
                Expect(s, written, "the picture is written next to the log file", Narrow(path));
                Expect(s, picture.width > testbrowser::GameWidth && picture.height > testbrowser::GameHeight,
                       "the game window with the template beside it and the caption below",
                       std::to_string(picture.width) + "x" + std::to_string(picture.height));
                if (written)
                    CopyOneFile(path, ResultsFolder() + L"e2e_recognition_picture_" + std::to_wstring(DisplayDepth()) + L"bpp.png");
            }
            CloseQuillet(s);
        }
    }
    ReportFailure(s);
    EndSession(s);
}

void PressF10() {
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_F10;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

// F10 sends the control window and the browser to the background and back while a run goes on.
void BackgroundModeWithF10() {
    Session s;
    if (InstallSession(s, Edition::Chrome, "background") && StartBrowser(s) && StartQuillet(s, true)) {
        HWND start = ChildWithCaption(s.control, "开始挂机", L"Button");
        HWND toggle = ChildWithCaption(s.control, "后台/F10", L"Button");
        HWND browserBox = ChildWithCaption(s.control, "后台浏览器", L"Button");
        if (Expect(s, start && toggle && browserBox, "the buttons are found by their captions")) {
            Expect(s, IsChecked(browserBox), "\"后台浏览器\" starts ticked");
            Press(start);
            Expect(s, WaitUntil([&] { return TitleOf(start) == "停止挂机"; }, Within(s, 10000)), "the run starts");
            const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
            PressF10();
            RECT r = {};
            const bool away = WaitUntil(
                [&] {
                    GetWindowRect(s.browserWindow, &r);
                    return r.left >= screenWidth && !IsWindowVisible(s.control) && TitleOf(toggle) == "前台/10";
                },
                Within(s, 10000));
            Expect(s, away, "F10 hides the control window and moves the browser past the screen's right edge",
                   std::to_string(r.left) + "," + std::to_string(r.top));
            Expect(s, TitleOf(start) == "停止挂机", "the run goes on in the background");
            Sleep(DWORD(Within(s, 1000)));
            PressF10();
            const bool back = WaitUntil(
                [&] {
                    GetWindowRect(s.browserWindow, &r);
                    return r.left == 1 && r.top == 1 && IsWindowVisible(s.control) && TitleOf(toggle) == "后台/F10";
                },
                Within(s, 10000));
            Expect(s, back, "F10 again brings the control window and the browser back",
                   std::to_string(r.left) + "," + std::to_string(r.top));
            Expect(s, TitleOf(start) == "停止挂机", "the run is still going");
            Press(start);
            Expect(s, WaitUntil([&] { return TitleOf(start) == "开始挂机"; }, Within(s, 10000)), "the run stops");
        }
        CloseQuillet(s);
    }
    ReportFailure(s);
    EndSession(s);
}

}  // namespace

int main() {
    StartUpFindsTheGame(Edition::InternetExplorer, "startup-ie");
    StartUpFindsTheGame(Edition::Chrome, "startup-chrome");
    QuizEndToEnd();
    SettingsSurviveARestart();
    StartThenStop();
    BackgroundModeWithF10();
    RecognitionPictureOfAMiss();
    return winetest::Summary();
}
