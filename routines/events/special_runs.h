// The chain climb of "冰寒绝境", the pirate trials and the chat auto-shout, with the key holds
// they are built from. The dungeon runner calls the first two from its extras; the panel's
// buttons and the run controller start the others.
#pragma once

// The dungeon runner's entry for "冰寒绝境": presses the dungeon's "取消" and climbs the chain.
void ChainClimbFromDungeon();
// "寒冰一键爬链子": up to ten attempts at the chain.
void ClimbChain();
// "海贼闯关": runs and jumps the pirate course to its end.
void RunPirateTrials();
// Body of the auto-shout thread: sends the shout text at its interval while ticked.
void AutoShout();
