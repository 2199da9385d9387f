// Virtual time for the simulated desktop.
//
// Every thread that sleeps, waits for an event or joins a thread through the platform takes part
// in a discrete-event schedule: exactly one taking-part thread runs at a time, and the clock moves
// only when none runs, straight to the earliest wake-up (ties go to whoever went to sleep first).
// A routine that waits hours of game time therefore runs in milliseconds, and runs with several
// threads give the same order of events every time.
//
// Threads join the schedule when started through platform::StartThread, when they start such a
// thread, or on their first sleep or wait. A taking-part thread must wait only through the platform (SleepMs, Event, Join): a
// thread that spins or blocks elsewhere keeps the others from running.
//
// In real-time mode (the demo on request) sleeps and waits are real and the clock is the wall
// clock since the mode was set.
//
// In concurrent mode time stays virtual, but every thread that is due runs at once, side by side
// with those already running, without a turn order: the clock still moves only when none runs.
// Runs are no longer repeatable; what the mode is for is that threads really overlap, so that
// ThreadSanitizer sees data two threads touch without a lock (a one-at-a-time schedule orders all
// their work through the clock's lock and hides such races).
//
// QUILLET_SIM_CLOCK=concurrent or =realtime in the environment picks the mode at start.
#pragma once

#include <cstdint>
#include <functional>
#include <thread>

#include "platform/platform.h"

namespace sim {

int64_t ClockNowMs();
void ClockSleep(int ms);
void SetRealTime(bool realTime);
bool IsRealTime();
void SetConcurrent(bool concurrent);
bool IsConcurrent();

// The local time the clock reads now becomes `at`; it runs on from there.
void SetLocalTime(const platform::LocalTime& at);
platform::LocalTime ClockLocalTime();

// Waits until the predicate holds, re-checking it whenever a thread posts a wake-up through
// NotifyWaiters. Used by Event and Join.
struct WaitList;
WaitList* NewWaitList();
void DeleteWaitList(WaitList* list);
// Blocks until `ready()` is true or, with timeoutMs >= 0, that much virtual time has passed.
// `ready` is evaluated under the clock's lock. Returns ready().
bool WaitOn(WaitList* list, const std::function<bool()>& ready, int timeoutMs);
// Makes every thread waiting on the list check its predicate again. `change` runs under the
// clock's lock before that, so a waiter never misses it.
void NotifyWaiters(WaitList* list, const std::function<void()>& change);

// Starts a thread that takes part in the schedule from its first instruction.
std::thread* StartScheduledThread(std::function<void()> body, std::function<void()> atExit);

}  // namespace sim
