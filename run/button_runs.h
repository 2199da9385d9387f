// The panel's buttons that play a run by hand ("按钮1" the chain climb, "按钮4" the pirate
// trials, "按钮2" the world boss fight): each runs on a worker thread of its own, so the panel
// stays responsive meanwhile.
#pragma once

#include <functional>
#include <string>

// Starts the routine on the button's worker thread; a click while that thread still runs is
// ignored.
void RunButtonRoutine(const std::string& button, std::function<void()> routine);
// True while the button's routine runs.
bool ButtonRoutineRunning(const std::string& button);
// Stops every button's routine at its next wait (the bot's stop, closing the program).
void StopButtonRoutines();
