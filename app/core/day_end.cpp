/*
 * Carries out the player's choice for after a run that ended by itself. Closing the browser
 * happens at once. Sleep and shut down arm a single countdown held in one shared, locked state;
 * DayEndTick fires it once its end time has passed, unless CancelCountdown clears it first. The
 * display callback is copied out under the lock and called outside it, so the callback may call
 * these functions again without blocking on the lock.
 */
#include "app/core/day_end.h"

#include <mutex>

#include "engine/activity_log.h"
#include "gamewindow/window_globals.h"
#include "platform/platform.h"
#include "run/controls.h"

namespace {

constexpr uint32_t WindowCloseMessage = 0x0010;

struct Countdown {
    std::mutex lock;
    DayEndAction action = DayEndAction::Nothing;  // Nothing: no countdown
    int64_t endsAt = 0;                           // MonotonicMs
    std::function<void(bool)> display;
};

Countdown& State() {
    // Allocated once and never freed, so no destructor runs on it at program exit.
    static auto* state = new Countdown;
    return *state;
}

const char* NameOf(DayEndAction action) {
    for (const DayEndChoice& choice : DayEndChoices)
        if (choice.action == action) return choice.name;
    // An action with no entry in DayEndChoices gets an empty name.
    return "";
}

void Show(bool shown) {
    std::function<void(bool)> display;
    {
        std::lock_guard<std::mutex> hold(State().lock);
        display = State().display;
    }
    if (display) display(shown);
}

void CloseGameBrowser() {
    const platform::WindowHandle browser = BrowserWindow.load();
    // Posting only asks the browser to close: success is logged once the message is queued, not
    // once the window is gone.
    if (browser != 0 && platform::IsWindowAlive(browser) &&
        platform::PostWindowMessage(browser, WindowCloseMessage, 0, 0))
        AppendLog("挂机已结束,已关闭游戏浏览器");
    else
        AppendLog("挂机已结束,未找到游戏浏览器窗口,未关闭");
}

void CarryOut(DayEndAction action) {
    if (action == DayEndAction::Sleep) {
        AppendLog("挂机已结束,电脑进入睡眠");
        if (!platform::SleepSystem()) AppendLog("电脑无法进入睡眠(系统拒绝)");
    } else if (action == DayEndAction::ShutDown) {
        AppendLog("挂机已结束,电脑关机");
        if (!platform::ShutDownSystem()) AppendLog("电脑无法关机(系统拒绝)");
    }
}

}  // namespace

DayEndAction ChosenDayEndAction() {
    for (const DayEndChoice& choice : DayEndChoices)
        if (IsTicked(choice.radioButton)) return choice.action;
    return DayEndAction::Nothing;
}

void DayEndAfterRun(bool endedByItself) {
    if (!endedByItself) return;
    const DayEndAction action = ChosenDayEndAction();
    if (action == DayEndAction::Nothing) return;
    if (action == DayEndAction::CloseBrowser) {
        CloseGameBrowser();
        return;
    }
    {
        std::lock_guard<std::mutex> hold(State().lock);
        // A second run ending during a countdown leaves the first countdown and its end time
        // unchanged.
        if (State().action != DayEndAction::Nothing) return;  // one countdown at a time
        State().action = action;
        // Example: at MonotonicMs 100000 with CountdownSeconds 60, endsAt is 160000.
        State().endsAt = platform::MonotonicMs() + CountdownSeconds * 1000;
    }
    AppendLog("挂机已结束," + std::to_string(CountdownSeconds) + "秒后" + NameOf(action) + "(点\"取消\"可取消)");
    Show(true);
}

void DayEndTick() {
    DayEndAction due = DayEndAction::Nothing;
    {
        std::lock_guard<std::mutex> hold(State().lock);
        if (State().action == DayEndAction::Nothing || platform::MonotonicMs() < State().endsAt) return;
        due = State().action;
        // Cleared before the action is carried out, so a later tick or a cancel cannot carry out
        // the same action twice.
        State().action = DayEndAction::Nothing;
    }
    Show(false);
    CarryOut(due);
}

bool CountdownRunning() {
    std::lock_guard<std::mutex> hold(State().lock);
    return State().action != DayEndAction::Nothing;
}

int CountdownSecondsLeft() {
    std::lock_guard<std::mutex> hold(State().lock);
    if (State().action == DayEndAction::Nothing) return 0;
    const int64_t left = State().endsAt - platform::MonotonicMs();
    // Rounded up: 58001 ms left reads as 59 seconds, and only at or past the end does it read 0.
    return left <= 0 ? 0 : int((left + 999) / 1000);
}

std::string CountdownText() {
    DayEndAction action;
    {
        std::lock_guard<std::mutex> hold(State().lock);
        action = State().action;
    }
    // The action and the seconds are read under two separate locks, so a countdown that fires or
    // is cancelled in between shows 0 seconds.
    return "挂机已结束, " + std::to_string(CountdownSecondsLeft()) + "秒后" + NameOf(action);
}

void CancelCountdown() {
    DayEndAction cancelled;
    {
        std::lock_guard<std::mutex> hold(State().lock);
        cancelled = State().action;
        State().action = DayEndAction::Nothing;
    }
    // With no countdown running, nothing is hidden and nothing is logged.
    if (cancelled == DayEndAction::Nothing) return;
    Show(false);
    AppendLog(std::string("已取消挂机结束后的") + NameOf(cancelled));
}

void SetCountdownDisplay(std::function<void(bool shown)> display) {
    std::lock_guard<std::mutex> hold(State().lock);
    State().display = std::move(display);
}

void ResetDayEnd() {
    std::lock_guard<std::mutex> hold(State().lock);
    // Leaves the display callback in place and does not hide a countdown window already shown.
    State().action = DayEndAction::Nothing;
}
