#include "app/core/schedule.h"

#include <mutex>

#include "app/core/day_end.h"
#include "app/core/run_end.h"
#include "app/core/startup.h"
#include "engine/activity_log.h"
#include "engine/game_globals.h"
#include "engine/run_control.h"
#include "gamewindow/window_globals.h"
#include "gamewindow/window_search.h"
#include "run/controls.h"
#include "run/run_controller.h"

namespace {

struct ScheduleState {
    std::mutex lock;
    int64_t lastSeen = -1;  // LocalSeconds of the last tick; -1 before the first
    std::array<std::string, ScheduleSlots> badTextLogged;
    bool pending = false;
    int64_t pendingSince = 0;  // MonotonicMs
    std::string pendingLine;   // logged once the run has started
    bool inTick = false;       // a start's message box handles messages, and with them the timer
};

ScheduleState& State() {
    static auto* state = new ScheduleState;
    return *state;
}

int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool GameWindowKnown() {
    const platform::WindowHandle game = GameWindow.load();
    return game != 0 && platform::IsWindowAlive(game);
}

// As the start button does; a run whose dispatcher ended by itself still shows the stop caption
// with its other workers on, so that one is stopped first.
void StartRunNow(const std::string& line) {
    if (ControlText("按钮_开始挂机") == StopCaption) StartButtonClick();
    StartButtonClick();
    // The start clears the log: the line goes in after it.
    if (RunIsActive()) AppendLog(line);
}

// Finds or launches the game browser as start-up does, and looks for the game window again when
// the last search has ended (a search under way keeps GameWindow at 0 until it finds one).
void LookForGameWindow() {
    const platform::WindowHandle browser = BrowserWindow.load();
    if (browser == 0 || !platform::IsWindowAlive(browser)) BrowserCheck();
    if (GameWindow.load() != 0 && !platform::IsWindowAlive(GameWindow.load())) StartGameWindowSearch();
}

// The most recent moment, at or before `now`, at which the clock showed `time`.
int64_t LatestOccurrence(int64_t now, ClockTime time) {
    const int64_t day = now - ((now % 86400) + 86400) % 86400;
    const int64_t today = day + time.hour * 3600 + time.minute * 60;
    return today <= now ? today : today - 86400;
}

void CarryPendingStart(ScheduleState& s, std::unique_lock<std::mutex>& hold) {
    if (!s.pending) return;
    if (GameWindowKnown()) {
        s.pending = false;
        const std::string line = s.pendingLine;
        hold.unlock();
        if (!RunIsActive()) StartRunNow(line);
        hold.lock();
        return;
    }
    if (platform::MonotonicMs() - s.pendingSince >= WindowWaitMs) {
        s.pending = false;
        AppendLog("等待" + std::to_string(WindowWaitMs / 60000) + "分钟仍未找到游戏窗口,未开始挂机(请打开游戏后再试)");
    }
}

}  // namespace

bool ParseClockTime(const std::string& text, ClockTime& out) {
    std::string t = text;
    const std::string fullWidthColon = "\xEF\xBC\x9A";
    if (size_t at = t.find(fullWidthColon); at != std::string::npos) t.replace(at, fullWidthColon.size(), ":");
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    };
    auto number = [&](int& value) {
        size_t digits = 0;
        value = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && digits < 3) value = value * 10 + (t[i++] - '0'), ++digits;
        return digits >= 1 && digits <= 2;
    };
    ClockTime time;
    skipBlanks();
    if (!number(time.hour)) return false;
    skipBlanks();
    if (i >= t.size() || t[i] != ':') return false;
    ++i;
    skipBlanks();
    if (!number(time.minute)) return false;
    skipBlanks();
    if (i != t.size() || time.hour > 23 || time.minute > 59) return false;
    out = time;
    return true;
}

std::string ClockTimeText(ClockTime time) {
    char text[8];
    text[0] = char('0' + time.hour / 10);
    text[1] = char('0' + time.hour % 10);
    text[2] = ':';
    text[3] = char('0' + time.minute / 10);
    text[4] = char('0' + time.minute % 10);
    return std::string(text, 5);
}

int64_t LocalSeconds(const platform::LocalTime& time) {
    return DaysFromCivil(time.year, time.month, time.day) * 86400 + time.hour * 3600 + time.minute * 60 + time.second;
}

void ResetSchedule() {
    ScheduleState& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    s.lastSeen = -1;
    s.badTextLogged = {};
    s.pending = false;
    s.pendingLine.clear();
}

bool RunIsActive() { return IsRunThreadRunning(DispatcherThread.get()); }

bool RunStartPending() {
    ScheduleState& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    return s.pending;
}

void StartRunWhenWindowFound(const std::string& reason) {
    {
        ScheduleState& s = State();
        std::lock_guard<std::mutex> hold(s.lock);
        s.pending = true;
        s.pendingSince = platform::MonotonicMs();
        s.pendingLine = reason;
    }
    if (!GameWindowKnown()) AppendLog(reason + ":等待找到游戏窗口后开始挂机");
    ScheduleTick();
}

void ScheduleTick() {
    ScheduleState& s = State();
    std::unique_lock<std::mutex> hold(s.lock);
    if (s.inTick) return;
    s.inTick = true;
    // A run that ended since the last tick is seen ended before a new one may start.
    hold.unlock();
    NoticeRunEnd();
    DayEndTick();
    hold.lock();
    const int64_t now = LocalSeconds(platform::LocalNow());
    // The first look, or a clock set back: nothing has come due since.
    const int64_t since = s.lastSeen < 0 || now < s.lastSeen ? now : s.lastSeen;
    s.lastSeen = now;

    std::string startLine;
    for (size_t slot = 0; slot < ScheduleSlotBoxes.size(); ++slot) {
        if (!IsTicked(ScheduleSlotBoxes[slot].tickBox)) continue;
        const std::string text = ControlText(ScheduleSlotBoxes[slot].timeBox);
        ClockTime time;
        if (!ParseClockTime(text, time)) {
            if (s.badTextLogged[slot] != text)
                AppendLog("定时" + std::to_string(slot + 1) + "的时间\"" + text + "\"无法识别,请填 时:分 如 09:00");
            s.badTextLogged[slot] = text;
            continue;
        }
        s.badTextLogged[slot].clear();
        const int64_t due = LatestOccurrence(now, time);
        if (due <= since) continue;
        const std::string name = ClockTimeText(time);
        if (now - due > MakeUpSeconds) {
            AppendLog("定时" + name + "在电脑睡眠中错过超过30分钟,不再补开");
        } else if (RunIsActive() || s.pending || !startLine.empty()) {
            AppendLog("定时" + name + "已到,正在挂机,不重复开始");
        } else {
            // A tick comes every second: a time more than a minute past was slept through.
            startLine = "定时开始挂机(" + name + (now - due > 60 ? ",睡眠中错过,补开一次)" : ")");
        }
    }
    if (!startLine.empty()) {
        s.pending = true;
        s.pendingSince = platform::MonotonicMs();
        s.pendingLine = startLine;
        if (!GameWindowKnown()) {
            hold.unlock();
            AppendLog(startLine + ":未找到游戏窗口,先打开游戏");
            LookForGameWindow();
            hold.lock();
        }
    }
    CarryPendingStart(s, hold);
    s.inTick = false;
}
