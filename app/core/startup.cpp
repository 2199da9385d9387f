#include "app/core/startup.h"

#include <algorithm>

#include "app/core/command_line.h"
#include "app/core/instance.h"
#include "app/core/startup_config.h"
#include "app/core/update_check.h"
#include "engine/activity_log.h"
#include "engine/recognition_pictures.h"
#include "engine/templates.h"
#include "gamewindow/background.h"
#include "gamewindow/settings_globals.h"
#include "gamewindow/window_globals.h"
#include "gamewindow/window_search.h"
#include "platform/thread_set.h"
#include "run/controls.h"

namespace {

constexpr const char* MissingCaption = "Tarnu提示您";
constexpr const char* MissingText = "此辅助必须使用Tarnu浏览器才能正常使用，立即前去下载浏览器并使用吗？";
constexpr const char* InitFailedText = "非常抱歉,初始化失败(非常罕见的...)请重新启动...";
constexpr int LaunchWaitMs = 500;
constexpr const char* HotKeyElsewhereLine = "F10已被另一个辅助占用,本辅助请用\"后台/F10\"按钮或托盘图标切换后台";

// The workers start-up began (the update check, the template preparation), kept so that closing
// the program can wait for them.
platform::ThreadSet& Started() {
    static auto* started = new platform::ThreadSet;  // never destroyed: a worker may outlive main
    return *started;
}

platform::Thread Kept(platform::Thread thread) { return platform::AddToThreadSet(Started(), std::move(thread)); }

}  // namespace

void InitialisationFailed(platform::WindowHandle owner) {
    platform::ShowWindowShown(SplashWindow.load(), false);
    platform::ShowMessageBox(owner, InitFailedText, "", platform::MessageButtons::Ok, 0);
    platform::EndProgram();
}

std::string IeBrowserExecutable() {
    return platform::ReadUserRegistryText("SOFTWARE\\TarnuBrowser", "InstallPath") + "TarnuBrowser\\Tarnu.exe";
}

std::string ChromeBrowserExecutable() {
    return platform::ReadUserRegistryText("SOFTWARE\\TarnuChrome", "InstallPath") + "TarnuChrome.exe";
}

platform::WindowHandle FindIeBrowserWindow() { return FindChildWindow(0, 0, "_New_Tarnu", "", false); }

platform::WindowHandle FindChromeBrowserWindow() {
    return FindChildWindow(0, 0, "Chrome_WidgetWin_1", "- Tarnu游戏浏览器", true);
}

void BringUpBrowserWindow(platform::WindowHandle window) {
    // A later copy does not know yet which browser is its own: the first one found may be another
    // copy's, kept off the screen in background mode.
    if (InstanceNumber.load() > 1) return;
    if (window != 0) platform::ShowWindowMaximised(window);
}

void BrowserCheck() {
    BrowserWindow = 0;
    const std::string iePath = IeBrowserExecutable();
    const std::string chromePath = ChromeBrowserExecutable();
    const bool ieInstalled = platform::FileExists(iePath);
    const bool chromeInstalled = platform::FileExists(chromePath);
    if (!ieInstalled && !chromeInstalled) return;

    const platform::WindowHandle ieWindow = ieInstalled ? FindIeBrowserWindow() : 0;
    const platform::WindowHandle chromeWindow = chromeInstalled ? FindChromeBrowserWindow() : 0;
    if (chromeWindow != 0) {
        BrowserWindow = chromeWindow;
        BrowserEdition = 1;
    } else if (ieWindow != 0) {
        BrowserWindow = ieWindow;
        BrowserEdition = 0;
    } else {
        // No browser open yet: launch the installed edition, the Chrome one when both are.
        const bool chrome = chromeInstalled;
        platform::StartProcess(chrome ? chromePath : iePath, "", false);
        platform::SleepMs(LaunchWaitMs);
        BrowserEdition = chrome ? 1 : 0;
        BrowserWindow = chrome ? FindChromeBrowserWindow() : FindIeBrowserWindow();
    }
    BringUpBrowserWindow(BrowserWindow.load());
}

void BrowserMissingPath() {
    platform::ShowWindowShown(SplashWindow.load(), false);
    const int answer = platform::ShowMessageBox(SplashWindow.load(), MissingText, MissingCaption,
                                                platform::MessageButtons::OkCancel, 0);
    if (answer == platform::MessageResultOk) platform::ShellOpen(0, BrowserSearchPageAddress(), "");
    platform::EndProgram();
}

std::string OsVariantStep() {
    const platform::OsVersionNumber version = platform::OsVersion();
    const double v = version.major + version.minor / 10.0;
    const bool vistaOrLater = v - 6.0 >= -1e-7;
    OsVariant = vistaOrLater ? 1 : 0;
    return vistaOrLater ? "-Win7" : "-Xp";
}

bool ControlWindowCreation(platform::WindowHandle window) {
    ControlWindow = window;
    // The browser is not measured yet, so this is (5, 125) at start-up.
    const Rect browser = BrowserScreenRect.get();
    Rect own;
    if (platform::GetWindowScreenRect(window, own))
        platform::MoveResizeWindow(window, browser.x + 5, browser.y + 125, own.w, own.h);
    // The mode follows the radio button the panel shows, which the settings file may have restored.
    RewardUpgradeMode = IsTicked("单选框1") ? RewardUpgrade::Threshold : RewardUpgrade::Rings;
    platform::SetWindowTitle(window, platform::WindowTitle(window) + OsVariantStep() + InstanceTitleSuffix());
    // Without either worker nothing could ever run: the program says so and ends.
    if (!Kept(StartTemplatePreparation()).joinable() || !StartGameWindowSearch().joinable()) {
        InitialisationFailed(window);
        return false;
    }
    // The system gives a hot key to one window only: with several copies running, the first keeps
    // F10 and the others toggle by their button and tray icon.
    HoldsBackgroundHotKey = platform::RegisterHotKey(window, BackgroundHotKeyId, 0, BackgroundHotKey);
    if (!HoldsBackgroundHotKey.load()) AppendLog(HotKeyElsewhereLine);
    // The settings file was restored when the control panel was built (CreateControlPanel); a
    // window closed docked comes back docked, as a click on the box leaves it.
    if (IsTicked("选择框_靠边")) 选择框_靠边_Click(true);
    return true;
}

void StartupSequence(const std::function<platform::WindowHandle()>& createControlWindow) {
    TakeInstanceNumber();
    // No skin library: the control window takes the system's visual styles from its manifest.
    const std::string updater = platform::PathInFolder(platform::ProgramFolder(), UpdaterFileName);
    platform::StartProcess(updater, "", true);
    Kept(platform::StartThread(UpdateCheck));
    BrowserCheck();
    if (BrowserWindow.load() == 0) {
        BrowserMissingPath();
        return;
    }
    BringUpBrowserWindow(BrowserWindow.load());
    const platform::WindowHandle control = createControlWindow();
    if (control == 0) {
        InitialisationFailed(0);
        return;
    }
    if (ControlWindowCreation(control)) StartFromCommandLine();
}

bool EndLifelongWorkers(int waitMs) {
    const int64_t deadline = platform::MonotonicMs() + std::max(waitMs, 0);
    auto left = [deadline] { return int(std::max<int64_t>(deadline - platform::MonotonicMs(), 0)); };
    const bool searchesEnded = EndGameWindowSearches(waitMs);
    // The pictures of misses already queued are written first: a few PNGs, quickly done.
    const bool picturesEnded = EndRecognitionPictureWriter(left());
    // The update check and the template preparation end by themselves; the update check may wait
    // for the server or the player, so the wait is bounded, by what is left of waitMs.
    const bool workersEnded = platform::EndThreadSet(Started(), left());
    return searchesEnded && picturesEnded && workersEnded;
}
