// The events that happen at fixed times of day: the watcher thread that tidies the chest window,
// opens bag rewards, and runs the world boss, the two map events and the afternoon escort in
// their windows with the bot thread held still; the boss fight, which the panel's "按钮2" also
// starts by hand; and the map event.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Body of the watcher thread (BossThread): one pass about every second until the thread is
// stopped. The ticked boxes are read when it starts.
void WatchTimedEvents();
// The boss fight inside the boss's instance: returns once the damage table "伤害" has gone.
void FightWorldBoss();
// The map event of this hour (12 "星耀", 18 "圣光"): travel to it, join, stay until the hour is over.
void RunMapEvent(int hour);
// "按钮2" ("已在boss副本内"): the boss fight with the button's busy caption meanwhile.
void FightWorldBossFromButton();

// What the timed events need of the control panel; the program wires them to it. Unset, no box
// counts as ticked and the speed-skill key is the panel's default 4.
struct TimedEventControls {
    std::function<bool(const std::string& box)> isTicked;
    std::function<int32_t(const std::string& box)> integer;  // an edit box's number
};
void SetTimedEventControls(TimedEventControls controls);

constexpr const char* BossButton = "按钮2";
constexpr const char* BossButtonCaption = "已在boss副本内";
constexpr const char* BossButtonBusyCaption = "重复点会出错";
