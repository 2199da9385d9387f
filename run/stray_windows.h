// Windows a routine may leave open over the game: a stage panel, the scene map, a merchant's
// shop. Any of them covers the activity panel that the next routine opens, so the dispatcher
// clears them away between routines.
#pragma once

// Closes each of them that shows, by its own close button, looking again after each click (a
// click may be lost) up to a few times.
void CloseStrayWindows();
