// Noticing that a run has ended, and whether by itself (every ticked activity done, the loop off)
// or by a stop (the player's button, the program closing).
#pragma once

// About once a second (the control window's timer): a run seen working before and ended since is
// reported to what follows a run's end.
void NoticeRunEnd();
// Nothing seen yet (the control panel's creation).
void ResetRunEndWatch();
