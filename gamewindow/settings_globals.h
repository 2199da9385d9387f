// Settings the control window copies into globals when a control changes, read by the routines,
// and the run-wide flags beside them. Texts sit behind a lock; numbers and flags are atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/shared.h"

// How quest rewards are upgraded: only at rings 10 and 20 of the daily loop, or whenever the
// offered richness is below RewardThreshold.
enum class RewardUpgrade : int32_t { Rings = 0, Threshold = 1 };

extern std::atomic<int32_t> DeathLimit;        // "编辑框_副死次": deaths before leaving a dungeon
extern std::atomic<int32_t> RewardThreshold;   // "编辑框_丰厚度"
extern std::atomic<RewardUpgrade> RewardUpgradeMode;
extern std::atomic<bool> TradeLimitFlag;       // "单选框_24万": trade until 240,000 instead of 120,000
extern std::atomic<bool> AutoShoutFlag;        // "选择框_自动喊话"
extern Shared<std::string> ShoutText;          // "编辑框_喊话内容1"
extern std::atomic<bool> ReportOnlyFlag;       // "选择框1": name the quiz answer, do not click it
extern std::atomic<bool> ForegroundFlag;       // "选择框4": stored, consulted by nothing yet

// 1 while a dungeon or stage routine is inside its dungeon: the timed-events watcher leaves the
// dispatcher alone then.
extern std::atomic<int32_t> InDungeonFlag;
// 1 on Windows 6.0 and later, 0 before; reset at every run start.
extern std::atomic<int32_t> OsVariant;
