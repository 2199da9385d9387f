// The daily and weekly quest chains: one routine drives every chain from its row of the chain
// table, plus the all-dailies routine that follows whatever daily quest the tracker shows.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/types.h"
#include "routines/daily/quest_panel.h"

// What a chain does after its quest dialog each turn.
enum class AfterDialog { Nothing, DialogButton, DialogButtonThenOffers };

// One quest chain: its tracker key, how it is started from the activity panel, its turn loop and
// its log lines.
struct QuestChainKind {
    std::string key;                 // the tag of its quests in the tracker, "日"
    std::string panelEntry;          // empty: the chain has no panel step
    TextSearch entrySearch;
    std::string limitText;           // "20/": the progress cell when the limit is reached
    int trackerEvery;                // click the tracker entry on every n-th turn
    int lostLimit;                   // failed tracker searches in a row that end the chain
    std::vector<Rect (*)()> dialogAreas;  // empty: no dialog step
    bool ringsUpgrade;
    bool thresholdUpgrade;
    AfterDialog after;
    int turnWaitMs;
    std::string limitLine;           // logged when the limit is already reached at the start
    std::string lostLine;            // logged after "未在任务栏找到任务" when the quest is lost
    std::string goldPromptLine;
};

// The seven chains in dispatch order: treasure, demon slaying, study, daily loop, guild, weekly
// loop, bounty.
const std::array<QuestChainKind, 7>& QuestChainKinds();
const QuestChainKind& QuestChainByKey(const std::string& key);

// Starts the chain (from the tracker or the activity panel) and plays its turns until the limit
// shows at the start or its quest is lost from the tracker.
void RunQuestChain(const QuestChainKind& chain);

void DailyTreasure();
void DailyDemonHunt();
void DailyStudy();
void DailyLoop();
void DailyGuild();
void WeeklyLoop();
void DailyBounty();

// Follows the daily quests in the tracker (日, 周, 屠, 珍, 公, 修) turn after turn; returns only
// when the run is stopped.
void AllDailies();
