// Unattended days: the run started at up to three daily times, and the run started as soon as the
// game window is found (the command line's --start, or a scheduled start with no game window yet).
// Driven by ScheduleTick, which the control window calls about once a second on its own thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/platform.h"

constexpr int ScheduleSlots = 3;
// A time the machine slept through is made up on waking within this long of it.
constexpr int MakeUpSeconds = 30 * 60;
// How long a start waits for the game window before it gives up and says so.
constexpr int WindowWaitMs = 3 * 60 * 1000;
constexpr int ScheduleTickMs = 1000;

struct ScheduleSlot {
    const char* tickBox;
    const char* timeBox;  // "时:分", e.g. "09:00"
};
constexpr std::array<ScheduleSlot, ScheduleSlots> ScheduleSlotBoxes = {{
    {"选择框_定时1", "编辑框_定时1"},
    {"选择框_定时2", "编辑框_定时2"},
    {"选择框_定时3", "编辑框_定时3"},
}};

struct ClockTime {
    int hour = 0;
    int minute = 0;
};
// "9:00", "09:05", "21:30" (a full-width colon too, blanks around the parts); false otherwise.
bool ParseClockTime(const std::string& text, ClockTime& out);
std::string ClockTimeText(ClockTime time);  // "09:05"

// Seconds since 1970-01-01 00:00 of the local time, read as if it were UTC: only differences and
// times of day are taken from it.
int64_t LocalSeconds(const platform::LocalTime& time);

// Forgets what the schedule has seen (the control panel's creation calls it): the first tick
// afterwards only notes the time.
void ResetSchedule();

// One look at the clock: notices a run's end (and carries the end-of-day countdown on), starts the run at a ticked time that has come since the last tick when
// no run is active (a time up to MakeUpSeconds ago, slept through, is made up once); carries a
// start that waits for the game window on.
void ScheduleTick();

// Starts the run as soon as the game window is known, or logs that it was not found within
// WindowWaitMs. `reason` opens the log line of the start.
void StartRunWhenWindowFound(const std::string& reason);
// True while a start waits for the game window.
bool RunStartPending();
// True while the run's dispatcher is working.
bool RunIsActive();
