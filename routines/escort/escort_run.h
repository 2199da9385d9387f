// The daily escort ("每日护送"): take the escort from the activity panel, start it with the
// chosen refresh option, and follow its route up to the first "继续护送".
#pragma once

// One escort. True when the panel offers no more escorts: the day's three are done, or the
// character's level is too low for the entry to show.
bool RunEscort();
