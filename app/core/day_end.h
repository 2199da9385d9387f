// "挂机结束后": what the program does once a run has ended by itself (every ticked activity done,
// the loop off); never after the player's stop. Sleep and shut down wait out a countdown that the
// player can cancel.
#pragma once

#include <array>
#include <functional>
#include <string>

enum class DayEndAction { Nothing, CloseBrowser, Sleep, ShutDown };

struct DayEndChoice {
    const char* radioButton;
    DayEndAction action;
    const char* name;  // as the log and the countdown say it
};
constexpr std::array<DayEndChoice, 4> DayEndChoices = {{
    {"单选框_结束后无操作", DayEndAction::Nothing, "无操作"},
    {"单选框_结束后关闭浏览器", DayEndAction::CloseBrowser, "关闭游戏浏览器"},
    {"单选框_结束后睡眠", DayEndAction::Sleep, "睡眠"},
    {"单选框_结束后关机", DayEndAction::ShutDown, "关机"},
}};
constexpr int CountdownSeconds = 60;
constexpr const char* CountdownCaption = "挂机结束";
constexpr const char* CountdownCancelCaption = "取消";

// The selected radio button's action.
DayEndAction ChosenDayEndAction();

// A run has ended: with endedByItself, the chosen action is carried out (sleep and shut down
// after the countdown).
void DayEndAfterRun(bool endedByItself);
// About once a second: the countdown's end carries the action out.
void DayEndTick();

bool CountdownRunning();
int CountdownSecondsLeft();
// What the countdown window says, e.g. "挂机已结束, 58秒后关机".
std::string CountdownText();
// The countdown window's "取消".
void CancelCountdown();
// Shows (true) or takes away (false) the countdown window; set by the Windows control window.
void SetCountdownDisplay(std::function<void(bool shown)> display);
// No countdown (the control panel's creation).
void ResetDayEnd();
