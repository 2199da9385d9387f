// Steps the watcher and the boss fight share.
#pragma once

#include <cstdint>
#include <string>

#include "engine/run_control.h"
#include "platform/types.h"

// The game's notice dialog: its bold 14 px title "提示" or its red mark, in the top half.
bool FindNotice(Point& at);
// Closes the notice found at `at` by its button, and says so.
void CloseNotice(Point at);

// The control panel as the timed events read it.
bool EventBoxTicked(const std::string& box);
int32_t EditBoxNumber(const std::string& box, int32_t unset);

// The bot thread (the task dispatcher) held still for the length of a timed event: paused, and
// waited for until it is parked in a wait, so that the two never post input at once. A bot
// thread that is not running is neither paused nor resumed.
struct BotPause {
    RunThread bot;
    bool paused = false;  // by this event
};
BotPause PauseBotThread();
void ResumeBotThread(BotPause& pause);

// Pauses the bot for as long as it lives, resumes it afterwards (also when the watcher is stopped
// on the way).
class BotHeldStill {
public:
    BotHeldStill() : pause_(PauseBotThread()) {}
    ~BotHeldStill() { ResumeBotThread(pause_); }
    BotHeldStill(const BotHeldStill&) = delete;
    BotHeldStill& operator=(const BotHeldStill&) = delete;

private:
    BotPause pause_;
};
