/*
 * Tracks, per thread, how long a watched thread's searches have gone without a find, and runs one
 * shared handler on that same thread once the stretch is long enough. NoteSearchOutcome resets the
 * stretch on a find and marks the thread due after enough misses. RunLongMissHandlerIfDue, called
 * later on that thread, clears the mark, restarts the stretch and calls the handler. While the
 * handler runs, a flag makes NoteSearchOutcome ignore the handler's own searches.
 */
#include "engine/long_miss_watch.h"

#include <atomic>

#include "platform/per_thread.h"
#include "platform/platform.h"

namespace {

std::atomic<LongMissHandler> handler{nullptr};
// Count of live watched threads; LongMissWatchOn reads it so unwatched runs skip the bookkeeping.
std::atomic<int> watchedThreads{0};

struct ThreadWatch {
    bool watched = false;
    bool handling = false;     // the handler's own searches are not noted
    bool due = false;
    int64_t since = 0;         // the last find, or the watch's start
    int misses = 0;
};
ThreadWatch& This() { return platform::PerThread<ThreadWatch>(); }

}  // namespace

void SetLongMissHandler(LongMissHandler h) { handler = h; }

void WatchSearchesOfThisThread() {
    ThreadWatch& watch = This();
    if (!watch.watched) {
        watchedThreads.fetch_add(1);
        // Registered only on the first watch of a thread, so each thread is counted once and
        // uncounted when it ends.
        platform::AtThreadEnd([] { watchedThreads.fetch_sub(1); });
    }
    // A repeated call restarts the stretch from now with no misses.
    watch = ThreadWatch{};
    watch.watched = true;
    watch.since = platform::MonotonicMs();
}

bool LongMissWatchOn() { return watchedThreads.load(std::memory_order_relaxed) > 0; }

void NoteSearchOutcome(bool found) {
    ThreadWatch& watch = This();
    if (!watch.watched || watch.handling) return;
    const int64_t now = platform::MonotonicMs();
    if (found) {
        watch.since = now;
        watch.misses = 0;
        watch.due = false;
        return;
    }
    watch.misses += 1;
    // Both limits must hold: four minutes with 9 misses is not yet due, nor are 50 misses in one
    // minute.
    if (now - watch.since >= LongMissMs && watch.misses >= LongMissMinSearches) watch.due = true;
}

void RunLongMissHandlerIfDue() {
    if (!LongMissWatchOn()) return;
    ThreadWatch& watch = This();
    if (!watch.due || watch.handling) return;
    // The watch restarts here even when no handler is set, so a null handler just discards the
    // turn.
    watch.due = false;
    watch.since = platform::MonotonicMs();
    watch.misses = 0;
    const LongMissHandler h = handler.load();
    if (!h) return;
    // A stop may unwind from inside the handler's waits: the flag must come down all the same.
    struct Handling {
        ThreadWatch& watch;
        explicit Handling(ThreadWatch& w) : watch(w) { watch.handling = true; }
        ~Handling() { watch.handling = false; }
    } handling(watch);
    h();
}
