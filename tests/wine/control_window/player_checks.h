// The real quillet.exe as a player uses its control window: real X mouse clicks and key presses
// (xdotool), its close button, the display's scaling, and pictures of what it shows.
#pragma once

namespace playerchecks {

// The Chinese shout text typed key by key (xdotool gives each character a spare key as it is typed).
extern const char* const ShoutText;

// Every tab reached by clicking and arrow keys, each pictured; no part of a page left unpainted.
void TabsAsThePlayerSeesThem();
// A number and a Chinese shout text typed into their boxes show and are saved exactly as typed.
void TypingIsShownAndSavedAsTyped();
// Closing by the close button while the one-click fill waits and a run goes on ends the program
// within seconds, the run stopped first.
void ClosingDuringTheFillEndsTheProgram();
// The threshold mode and the docked window come back after a restart, and the mode is used.
void RestartKeepsThresholdModeAndDock();
// At 150% the window and its docking are scaled like the layout at 100%.
void DockAndUndockAtOneHundredFiftyPercent();

}  // namespace playerchecks
