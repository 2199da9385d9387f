// The quest-panel steps the daily routines are built from: opening the activity panel and
// starting a quest from its list, finding a quest in the tracker, pressing the orange button of an
// NPC dialog, answering the quest dialog (with the optional reward upgrade), and choosing one of
// several offered quests by its silver reward.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// A text search of the engine (FindText, FindTextOnBrightPixels, ...).
using TextSearch = bool (*)(Rect area, const std::string& text, bool underlined, Point& at);

// Opens the activity panel and switches it to the tab with this caption ("日常任务",
// "日常副本"). Returns where "活跃度" was last seen, the reference point of the whole panel;
// {0, 0} when the last look did not find it.
Point OpenActivityPanel(const std::string& tabText);

// Looks for the entry in the panel's list and, unless its progress cell shows the limit
// (limitText: "20/", "10/", "100/"), double-clicks its go button. Always leaves the panel closed.
// False when the entry is missing or the limit is reached.
bool StartPanelQuest(Point anchor, const std::string& entryName, const std::string& limitText,
                     TextSearch entrySearch);

// Scrolls the tracker to its top (8 clicks on its up arrow).
void ScrollTrackerToTop();

// Scrolls the tracker to the top and looks for the quest tag (a one-character key) in its left
// column, scrolling down between looks; clicks the entry when found (ClickQuestTrackerEntry).
// When not found after 4 looks, scrolls back to the top if asked to, and returns false.
bool FindTrackerQuest(const std::string& key, bool restoreScroll);

// Clicks the orange button of an NPC dialog, when one shows in the bottom-right quarter.
void PressDialogButton();

// Which reward upgrades a routine allows in its quest dialogs, and what it logs when the game
// asks for gold because no upgrade item is left.
struct RewardUpgradeRule {
    bool rings = false;      // at rings 10 and 20 of the daily loop (key "日" only)
    bool threshold = false;  // whenever the richness shown is below RewardThreshold
    std::string goldPromptLine;
};

// Finds the bold "任务" of an NPC quest dialog in the areas, in order; upgrades the reward when the
// rule and the selected upgrade mode say so; clicks "任务" (accept or hand in). False when no area
// shows "任务". ItemsExhausted belongs to the calling routine's run: set when the gold prompt
// showed, after which the threshold rule tries no more upgrades.
bool AnswerQuestDialog(const std::vector<Rect>& areas, const RewardUpgradeRule& rule, const std::string& key,
                       bool& ItemsExhausted);

// In the quest-choice dialog: claims the rewards waiting there, skips the finished slots, and
// clicks the offer with the most silver (the upper one of equal offers).
void SelectOfferedQuest();
