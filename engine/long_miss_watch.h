// The long-miss watch: a routine that has found nothing at all for minutes is most likely blind
// (the game drawn differently than the searches expect), not unlucky. While a run's routine thread
// is watched, each of its searches is noted; once none has found anything for LongMissMs although
// it kept searching, the handler set for it runs on that thread at its next wait, and the watch
// starts over.
#pragma once

#include <cstdint>

constexpr int64_t LongMissMs = 3 * 60 * 1000;
// So many misses in the stretch at least: a routine that merely waited long has not been blind.
constexpr int LongMissMinSearches = 10;

// What to do then (run on the watched thread, inside its wait; it may search and log). Null: nothing.
using LongMissHandler = void (*)();
void SetLongMissHandler(LongMissHandler handler);

// The calling thread's searches are watched from now on (a run's routine thread, at its start).
void WatchSearchesOfThisThread();

// Every search's outcome, from the search itself (recognition_trace.cpp).
void NoteSearchOutcome(bool found);
// True while some thread is watched: the searches must then report their outcome.
bool LongMissWatchOn();

// At each wait of a run thread (Delay): runs the handler when the watch says so.
void RunLongMissHandlerIfDue();
