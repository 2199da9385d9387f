// The steps of the dungeon runner, one call of RunDungeon sharing its state through DungeonCall:
// the list of the activity panel, the travel to the entrance, the wait for arrival with its stall
// count, the entrance, and the fight watch with deaths and each dungeon's extras.
#pragma once

#include <cstdint>
#include <string>

#include "engine/text_search.h"
#include "platform/types.h"

// What a few dungeons do differently, by exact name.
struct DungeonTraits {
    const char* name;
    const char* dialogLine;     // the entrance dialog's line, when it is not the name
    bool noCounters;            // its fight watch reads no counters
    bool challengeEntry;        // entered by a bold 14 px "挑战" instead of the entrance dialog
    bool weakRevivalEnds;       // a weak revival ends the routine
    bool ignoresWeakRevival;    // "虚弱复活" is never pressed there
};
// The traits of the name; all false for the dungeons without any.
const DungeonTraits& TraitsOf(const std::string& name);

// The stall count of the wait for arrival: readings of the position (x * 10000 + y) that repeat.
// The last reading carries over from cycle to cycle; the count starts at 0 in every cycle.
struct TravelStall {
    int count = 0;
    int64_t last = 0;
    // True once one non-zero reading has come more than ten times in a row; a reading of 0 (the
    // read-out not readable) neither counts nor breaks a run.
    bool Note(int64_t reading);
};

struct DungeonCall {
    std::string name;
    DungeonTraits traits;
    Point anchor;          // "活跃度" of the activity panel
    Rect list;             // the panel's list
    TextTemplate entry;    // the name as the list (and the entrance dialog) draws it
    TravelStall stall;
    bool oneCounter = false;  // "余怪物" showed once: from then on for the rest of the call
    int deaths = 0;
};

// Steps that may end the routine: true to go on. Each logs its own line when it ends.
void OpenDungeonList(DungeonCall& call);
bool FindListEntry(DungeonCall& call);       // with the scroll to the start and four searches
bool EntryEnterable(DungeonCall& call);      // the entry is not drawn dim
bool TravelToEntrance(DungeonCall& call);    // the entry's travel link, the panel closed

enum class Arrival { Entered, Stalled, WaitedOut };
Arrival WaitForArrival(DungeonCall& call);

enum class WatchEnd {
    Completed,  // the leave control went away after the character had been inside
    NewCycle,   // a weak revival, a watch that never saw the inside, or the watch's end
    End,        // the death limit, or a weak revival in the ruins
};
// `inside`: the leave control has been seen already (the watch taken up again).
WatchEnd WatchFight(DungeonCall& call, bool inside);
// The dungeon's leave control, the sign of being inside.
bool FindLeaveControl(Point& at);
