/*
 * Defines the settings globals with their start values: zeros, flags off and ring-based reward
 * upgrades, until the control window copies its settings in.
 */
#include "gamewindow/settings_globals.h"

std::atomic<int32_t> DeathLimit{0};
std::atomic<int32_t> RewardThreshold{0};
std::atomic<RewardUpgrade> RewardUpgradeMode{RewardUpgrade::Rings};
std::atomic<bool> TradeLimitFlag{false};
std::atomic<bool> AutoShoutFlag{false};
Shared<std::string> ShoutText;
std::atomic<bool> ReportOnlyFlag{false};
std::atomic<bool> ForegroundFlag{false};
std::atomic<int32_t> InDungeonFlag{0};
std::atomic<int32_t> OsVariant{0};
