// The daily dungeons of the "副本挑战" page: each ticked dungeon is entered from the activity
// panel's "日常副本" list, fought with the automatic fight and left when its counters read zero.
#pragma once

#include <string>

// Plays the dungeon of this name (as the game's list shows it) `runs` times: from the list, by its
// travel link to the entrance, into the dungeon, through deaths and its own extras, and out
// again. Ends earlier when the list does not offer the dungeon (missing, drawn dim, gone), after
// `DeathLimit` deaths, or after a weak revival in "星宫遗迹".
void RunDungeon(const std::string& name, int runs);
