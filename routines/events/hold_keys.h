// Key holds for the runs played by keyboard: the game moves the character while an arrow key is
// down, and jumps on Space. Holds are timed on the local clock in whole seconds.
#pragma once

// Key codes the chain climb, the pirate trials and the auto-shout send.
enum GameKey : int {
    EnterKey = 0x0D,
    SpaceKey = 0x20,
    UpKey = 0x26,
    RightKey = 0x27,
    DownKey = 0x28,
};

// Holds `key` (and `secondKey`, when not 0) down for ms milliseconds counted in whole seconds of
// the local clock: the key-down is posted again on every pass, one key delay apart, until the
// elapsed whole seconds x 1000 reach ms, so a hold shorter than a second lasts until the clock's
// next whole-second step. Then both keys go up, followed by 500 ms unless the key is Right or a
// second key was held. A stop during the hold lets both keys up before the thread unwinds.
void HoldKeys(int key, int ms, int secondKey = 0);
// Right and Space together.
void Jump();
// Right pressed twice, 18 ms apart.
void TapRightTwice();
