#include "gamewindow/window_search.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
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

// The searches and the size warnings they start, so that closing the program can end them: a
// search whose game never appears would otherwise run until the process is gone.
platform::ThreadSet& Workers() {
    static auto* workers = new platform::ThreadSet;  // never destroyed: a search may outlive main
    return *workers;
}

bool Found(platform::WindowHandle candidate, const Rect& measured) {
    GameWindow = candidate;
    // The browser of this game is this copy's one: background mode and the geometry watch move
    // it, and no other copy's.
    BrowserWindow = platform::TopLevelWindow(candidate);
    AppendLogDirect("游戏窗口宽为：" + std::to_string(measured.w));
    AppendLogDirect("游戏窗口高为：" + std::to_string(measured.h));
    platform::AddToThreadSet(Workers(), platform::StartThread([width = measured.w] { GameSizeWarning(width); }));
    return true;
}

// The game window this copy has claimed, so that other running copies leave it alone; one at a
// time, the one it follows.
struct OwnClaim {
    std::mutex lock;
    platform::WindowHandle window = 0;
    bool allClaimedNoted = false;
};
OwnClaim& Claim() {
    static auto* claim = new OwnClaim;
    return *claim;
}

// True when no other running copy follows the window; this copy then does, and gives up the
// window it followed before.
bool ClaimGameWindow(platform::WindowHandle window) {
    OwnClaim& claim = Claim();
    std::lock_guard<std::mutex> hold(claim.lock);
    if (!platform::TakeClaim(GameWindowClaimName(window))) return false;
    if (claim.window != 0 && claim.window != window) platform::ReleaseClaim(GameWindowClaimName(claim.window));
    claim.window = window;
    claim.allClaimedNoted = false;
    return true;
}

// Said once until a window is taken: the search goes on and a copy may end and free its window.
void NoteEveryGameWindowClaimed() {
    OwnClaim& claim = Claim();
    {
        std::lock_guard<std::mutex> hold(claim.lock);
        if (claim.allClaimedNoted) return;
        claim.allClaimedNoted = true;
    }
    AppendLog(EveryGameWindowClaimedLine);
}

// A browser's top-level windows, walked one after another.
struct BrowserFrames {
    const char* className;
    const char* title;
    bool contains;
    platform::WindowHandle After(platform::WindowHandle frame) const {
        return FindChildWindow(0, frame, className, title, contains);
    }
};

// Across every browser window of the edition: the first game window, found by the chain, that no
// other running copy follows.
bool FindFreeGameWindow(const BrowserFrames& frames,
                        platform::WindowHandle (*gameOf)(platform::WindowHandle frame, Rect& measured)) {
    bool claimedElsewhere = false;
    for (platform::WindowHandle frame = frames.After(0); frame != 0; frame = frames.After(frame)) {
        Rect measured;
        const platform::WindowHandle candidate = gameOf(frame, measured);
        if (candidate == 0) continue;
        if (ClaimGameWindow(candidate)) return Found(candidate, measured);
        claimedElsewhere = true;
    }
    if (claimedElsewhere) NoteEveryGameWindowClaimed();
    return false;
}

// The plug-in window inside the next wrapper after `wrapper` (0: the first) of the page host.
platform::WindowHandle PluginOfNextWrapper(platform::WindowHandle host, platform::WindowHandle& wrapper) {
    wrapper = FindChildWindow(host, wrapper, "WrapperNativeWindowClass", "", false);
    if (wrapper == 0) return 0;
    return FindChildWindow(wrapper, 0, "NativeWindowClass", "", false);
}

}  // namespace

std::string GameWindowClaimName(platform::WindowHandle window) {
    char hex[24];
    std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(window));
    return std::string("Quillet.GameWindow.") + hex;
}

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

namespace {

// A missing link ends the attempt in this browser: searching the top-level windows for the rest
// of the chain could only find some other program's window.
platform::WindowHandle IeGameWindow(platform::WindowHandle frame, Rect& measured) {
    platform::WindowHandle server = frame;
    for (const char* className : {"_New_ActiveWnd", "ActiveXWnd", "Shell Embedding", "Shell DocObject View",
                                  "Internet Explorer_Server"}) {
        server = FindChildWindow(server, 0, className, "", false);
        if (server == 0) return 0;
    }
    platform::WindowHandle candidate = FindChildWindow(server, 0, "MacromediaFlashPlayerActiveX", "", false);
    if (!MeasureCandidate(candidate, measured))
        candidate = FindChildWindow(server, 0, "MacromediaFlashPlayerActiveX", "", false);
    if (candidate == 0) return 0;
    return MeasureCandidate(candidate, measured) ? candidate : 0;
}

platform::WindowHandle ChromeGameWindow(platform::WindowHandle frame, Rect& measured) {
    platform::WindowHandle widget = FindChildWindow(frame, 0, "Chrome_WidgetWin_0", "", false);
    if (widget == 0) return 0;
    platform::WindowHandle host = FindChildWindow(widget, 0, "Chrome_RenderWidgetHostHWND", "", false);
    if (host == 0) return 0;

    // Only the first wrapper and the one after it are tried: the first may hold an advertisement.
    platform::WindowHandle wrapper = 0;
    platform::WindowHandle candidate = PluginOfNextWrapper(host, wrapper);
    if (wrapper != 0 && (candidate == 0 || !MeasureCandidate(candidate, measured)))
        candidate = PluginOfNextWrapper(host, wrapper);
    if (candidate == 0) return 0;
    return MeasureCandidate(candidate, measured) ? candidate : 0;
}

}  // namespace

bool FindGameWindowIE() { return FindFreeGameWindow({"_New_Tarnu", "", false}, IeGameWindow); }

bool FindGameWindowChrome() { return FindFreeGameWindow({"", "- Tarnu游戏浏览器", true}, ChromeGameWindow); }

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
