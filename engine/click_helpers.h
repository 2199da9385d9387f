// The small operations every routine uses on top of posted input: clicking at a found point with
// an offset, the standard search rectangles, clicking an entry of the quest tracker.
#pragma once

#include <atomic>
#include <string>

#include "engine/shared.h"
#include "platform/types.h"

// Left click on GameWindow at p + (dx, dy). A mouseDelay of 0 keeps the current delay; any other
// value becomes the delay, and stays in force when it is 100 or less.
void ClickAt(Point p, int mouseDelay, int dx, int dy);
void DoubleClickAt(Point p, int mouseDelay, int dx, int dy);

// A click at {80, 30} and the key Z: switches the game's automatic fight back on.
void ClickAndPressZ();

// Rectangles from the game window's size (GameRect w and h), halves truncated.
Rect TopHalfRect();
Rect BottomHalfRect();
Rect RightHalfRect();
Rect QuestTrackerRect();
Rect MakeRect(int32_t x, int32_t y, int32_t w, int32_t h);
Point MakePoint(int32_t x, int32_t y);

// Mirrors the check box "无限飞靴(vip6)": travel by flying boots instead of the route link.
extern std::atomic<bool> 选择框_无限飞;
// The kind of the last quest step the tracker showed ("击杀", "找到", "采集"); empty at the start.
extern Shared<std::string> LastStepKind;

// Clicks the quest tracker's entry of the quest with this type tag ("日", "周", ...; empty for
// the main quest) to travel to its next step. False when the tag or what to click is not found.
bool ClickQuestTrackerEntry(const std::string& tag);
