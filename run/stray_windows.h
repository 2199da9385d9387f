// Windows a routine or the timed-events watcher may leave open over the game: the skill window,
// the bag and its batch use, a stage panel, the scene map, the world map, a merchant's shop. Any of them covers
// the panel that the next routine opens, so the dispatcher clears them away between routines.
#pragma once

#include <bitset>

// What one run's sweeps have said: a window that cannot be closed is said once while it stays
// open, not at every sweep between routines.
struct StrayWindowNotes {
    std::bitset<16> leftOpenSaid;  // by the window's place in the sweep's list
};

// Closes each of them that shows, by its own close button, looking again after each round of
// clicks (a click may be lost, a window may lie under another) up to a few times. A shop whose
// close button is not seen is left open and said so.
void CloseStrayWindows(StrayWindowNotes& notes);
