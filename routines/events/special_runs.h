// The chain climb of "冰寒绝境", the pirate trials and the chat auto-shout, with the key holds
// they are built from. The dungeon runner calls the first two from its extras; the panel's
// buttons and the run controller start the others.
#pragma once

#include <functional>
#include <string>

// The dungeon runner's entry for "冰寒绝境": presses the dungeon's "取消", waits for the monster
// counter to read 1 and climbs the chain.
void ChainClimbFromDungeon();
// "寒冰一键爬链子": up to ten attempts at the chain.
void ClimbChain();
// "海贼闯关": runs and jumps the pirate course to its end.
void RunPirateTrials();
// Body of the auto-shout thread: sends the shout text at its interval while ticked.
void AutoShout();

// What the runs need of the control panel; the program wires them to it. Unset, captions are
// not shown and the shout interval is the panel's default of 30 seconds.
struct SpecialRunControls {
    std::function<void(const std::string& button, const std::string& caption)> setCaption;
    std::function<int()> shoutIntervalSeconds;  // "编辑框_喊话时间间隔"
};
void SetSpecialRunControls(SpecialRunControls controls);

// Captions of the two buttons, idle and while their run is under way.
constexpr const char* ChainClimbButton = "按钮1";
constexpr const char* ChainClimbCaption = "寒冰一键爬链子";
constexpr const char* ChainClimbBusyCaption = "重复点击会出错";
constexpr const char* PirateTrialsButton = "按钮4";
constexpr const char* PirateTrialsCaption = "海贼闯关";
constexpr const char* PirateTrialsBusyCaption = "重复点会出错";
