#include "gamewindow/window_search.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>

#include "engine/activity_log.h"
#include "engine/game_globals.h"
#include "gamewindow/window_globals.h"
#include "platform/thread_set.h"

namespace {

constexpr int MinGameWidth = 900;
constexpr int MinGameHeight = 400;

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool TitleMatches(const std::string& windowTitle, const std::string& title, bool contains) {
    if (title.empty()) return true;
    if (contains && Lowered(windowTitle).find(Lowered(title)) != std::string::npos) return true;
    return windowTitle == title;
}

// Measures the candidate into GameScreenRect and `r`; true when it is large enough to be the game.
// What is logged of it comes from `r`: the geometry watch may rewrite GameScreenRect meanwhile.
bool MeasureCandidate(platform::WindowHandle candidate, Rect& r) {
    r = WindowScreenRect(candidate);
    GameScreenRect.set(r);
    return r.w >= MinGameWidth && r.h >= MinGameHeight;
}

// Walks the chain of classes down from the top-level windows; 0 when a link is missing.
platform::WindowHandle WalkChain(std::initializer_list<const char*> classes) {
    platform::WindowHandle window = 0;
    for (const char* className : classes) {
        window = FindChildWindow(window, 0, className, "", false);
        if (window == 0) return 0;
    }
    return window;
}

// The searches and the size warnings they start, so that closing the program can end them: a
// search whose game never appears would otherwise run until the process is gone.
platform::ThreadSet& Workers() {
    static auto* workers = new platform::ThreadSet;  // never destroyed: a search may outlive main
    return *workers;
}

bool Found(platform::WindowHandle candidate, const Rect& measured) {
    GameWindow = candidate;
    AppendLogDirect("游戏窗口宽为：" + std::to_string(measured.w));
    AppendLogDirect("游戏窗口高为：" + std::to_string(measured.h));
    platform::AddToThreadSet(Workers(), platform::StartThread([width = measured.w] { GameSizeWarning(width); }));
    return true;
}

// The plug-in window inside the next wrapper after `wrapper` (0: the first) of the page host.
platform::WindowHandle PluginOfNextWrapper(platform::WindowHandle host, platform::WindowHandle& wrapper) {
    wrapper = FindChildWindow(host, wrapper, "WrapperNativeWindowClass", "", false);
    if (wrapper == 0) return 0;
    return FindChildWindow(wrapper, 0, "NativeWindowClass", "", false);
}

}  // namespace

platform::WindowHandle FindChildWindow(platform::WindowHandle parent, platform::WindowHandle after,
                                       const std::string& className, const std::string& title, bool contains) {
    if (parent == 0) parent = platform::DesktopWindow();
    platform::WindowHandle window = after == 0 ? platform::FirstChild(parent) : platform::NextSibling(after);
    for (; window != 0; window = platform::NextSibling(window)) {
        if (!className.empty() && platform::WindowClassName(window).substr(0, 255) != className) continue;
        if (TitleMatches(platform::WindowTitle(window), title, contains)) return window;
    }
    return 0;
}

Rect WindowScreenRect(platform::WindowHandle window) {
    Rect r;
    if (window == 0 || !platform::GetWindowScreenRect(window, r)) return {};
    return r;
}

// A missing link ends the attempt: searching the top-level windows for the rest of the chain
// could only find some other program's window.
bool FindGameWindowIE() {
    platform::WindowHandle server = WalkChain({"_New_Tarnu", "_New_ActiveWnd", "ActiveXWnd", "Shell Embedding",
                                               "Shell DocObject View", "Internet Explorer_Server"});
    if (server == 0) return false;
    platform::WindowHandle candidate = FindChildWindow(server, 0, "MacromediaFlashPlayerActiveX", "", false);
    Rect measured;
    if (!MeasureCandidate(candidate, measured))
        candidate = FindChildWindow(server, 0, "MacromediaFlashPlayerActiveX", "", false);
    if (candidate == 0) return false;
    if (!MeasureCandidate(candidate, measured)) return false;
    return Found(candidate, measured);
}

bool FindGameWindowChrome() {
    platform::WindowHandle frame = FindChildWindow(0, 0, "", "- Tarnu游戏浏览器", true);
    if (frame == 0) return false;
    platform::WindowHandle widget = FindChildWindow(frame, 0, "Chrome_WidgetWin_0", "", false);
    if (widget == 0) return false;
    platform::WindowHandle host = FindChildWindow(widget, 0, "Chrome_RenderWidgetHostHWND", "", false);
    if (host == 0) return false;

    // Only the first wrapper and the one after it are tried: the first may hold an advertisement.
    platform::WindowHandle wrapper = 0;
    platform::WindowHandle candidate = PluginOfNextWrapper(host, wrapper);
    Rect measured;
    if (wrapper != 0 && (candidate == 0 || !MeasureCandidate(candidate, measured)))
        candidate = PluginOfNextWrapper(host, wrapper);
    if (candidate == 0) return false;
    if (!MeasureCandidate(candidate, measured)) return false;
    return Found(candidate, measured);
}

bool FindGameWindowOnce() { return BrowserEdition.load() == 1 ? FindGameWindowChrome() : FindGameWindowIE(); }

namespace {

// The control window's title without the search animation. A search started while another one
// animates the title must not take the animated title for the one to restore.
struct RestingTitle {
    std::mutex lock;
    int searches = 0;
    std::string title;
};
RestingTitle& Resting() {
    static auto* resting = new RestingTitle;
    return *resting;
}

std::string BeginTitleAnimation(platform::WindowHandle control) {
    RestingTitle& r = Resting();
    std::lock_guard<std::mutex> hold(r.lock);
    if (r.searches++ == 0) r.title = platform::WindowTitle(control);
    return r.title;
}

void EndTitleAnimation(platform::WindowHandle control) {
    RestingTitle& r = Resting();
    std::lock_guard<std::mutex> hold(r.lock);
    r.searches -= 1;
    platform::SetWindowTitle(control, r.title);
}

}  // namespace

void GameWindowSearch() {
    GameWindow = 0;
    const platform::WindowHandle control = ControlWindow.load();
    const std::string savedTitle = BeginTitleAnimation(control);
    int marks = 0;
    do {
        FindGameWindowOnce();
        if (Workers().ending.WaitFor(200)) break;  // the program is closing
        marks = (marks + 1) % 8;
        platform::SetWindowTitle(control, savedTitle + "-正在寻找游戏" + std::string(size_t(marks), '>'));
    } while (GameWindow.load() == 0);
    EndTitleAnimation(control);
}

platform::Thread StartGameWindowSearch() {
    return platform::AddToThreadSet(Workers(), platform::StartThread(GameWindowSearch));
}

// A search puts the control window's title back on its way out, which on the UI thread needs the
// messages handled: the wait does.
bool EndGameWindowSearches(int waitMs) { return platform::EndThreadSet(Workers(), waitMs); }

void GameSizeWarning(int gameWidth) {
    if (gameWidth <= 950)
        AppendLogLineDirect("警告：     您游戏的尺寸不符合挂机要求，请关闭游戏左边的文字栏重新激活辅助");
}

platform::Thread 按钮_重新获取游戏窗口_Click() {
    platform::Thread search = StartGameWindowSearch();
    AppendLog("Tarnu游戏浏览器提示您：请进入游戏使用辅助功能，不要重复获取游戏窗口哦！");
    return search;
}
