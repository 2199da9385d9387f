/*
 * Pauses the dispatcher's run thread and waits for it to park; the returned BotPause lets
 * ResumeBotThread release it, and does nothing if nothing was paused.
 */
#include "engine/run_control.h"
#include "routines/events/timed_event_steps.h"

BotPause PauseBotThread() {
    BotPause pause;
    pause.bot = DispatcherThread.get();
    // A thread not running yields an unpaused record.
    if (!IsRunThreadRunning(pause.bot)) return pause;
    PauseRunThread(pause.bot);
    pause.paused = true;
    try {
        WaitUntilParked(pause.bot);
    } catch (const RunStopped&) {
        ResumeBotThread(pause);  // the watcher is stopped: the bot must not stay held
        throw;
    }
    return pause;
}

void ResumeBotThread(BotPause& pause) {
    if (!pause.paused) return;
    ResumeRunThread(pause.bot);
    pause.paused = false;
}
