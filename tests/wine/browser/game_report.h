// The game's whole state as "key=value" lines, for the end-to-end driver to check what the bot
// did: the character, the activity panel's counts per entry, the tracker, the escort, the
// dungeons, pet paradise, the trade, the maps, the quiz, the main story, the timed events, and the
// game's events.
#pragma once

#include <ostream>

#include "sim/game_state.h"

namespace testbrowser {

// Keys: the character's (level, silver, ...), "daily.<entry>" and "daily.<entry>.limit" for each
// line of the 日常任务 list (e.g. daily.每日进修=10), "dungeon.<entry>" for the 日常副本 list,
// "quest.<tag>.ring" and ".limit" for each tracked quest, "escort_*", "dungeon_*" (the
// dungeon the character is in or was in last), "pet_*" (pet paradise's hero stages the level
// opens and those cleared today), "trade_*", "quiz_*", "story_*" (the story's quest, its index
// in the story, and the tracker's step kind, which is the level wall's text while it waits for a
// level), "boss_*" and "chests_*" (the world boss and the reward chest windows); then
// "events" with their number and the last `lastEvents` of them as "event=<ms> <what>" lines.
void WriteGameReport(const sim::GameState& s, std::ostream& out, size_t lastEvents);

}  // namespace testbrowser
