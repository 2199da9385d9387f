/*
 * Fingerprints the game window's picture when a click is posted, at most once per
 * FrozenGameCheckMs. When the picture stays unchanged for long enough while clicks go on, it logs
 * one warning and counts it in the run's tally. One process-wide Watch, guarded by its mutex,
 * holds the watched window, the last fingerprint and when that fingerprint was first seen. The
 * lock is held only to decide and to record, never during the capture, and the sampling flag keeps
 * a second thread from capturing at the same time. A change of window, or ResetFrozenGameWatch,
 * clears what was seen.
 */
#include "engine/frozen_game.h"

#include <cstring>
#include <mutex>

#include "engine/activity_log.h"
#include "engine/capture.h"
#include "engine/run_tally.h"

namespace {

struct Watch {
    std::mutex lock;
    platform::WindowHandle window = 0;
    bool sampling = false;
    // -1 means no sample has been taken yet, so the first call samples at once.
    int64_t lastSampleMs = -1;
    bool seen = false;
    uint64_t fingerprint = 0;
    int64_t unchangedSinceMs = 0;
    int checks = 0;  // checks since the picture last changed: each one came with a click
    bool warned = false;
};

Watch& TheWatch() {
    static auto* watch = new Watch;  // never destroyed: threads may click at exit
    return *watch;
}

// Leaves fingerprint and unchangedSinceMs as they are, because seen being false makes the next
// sample overwrite them.
void Forget(Watch& w, platform::WindowHandle window) {
    w.window = window;
    w.lastSampleMs = -1;
    w.seen = false;
    w.checks = 0;
    w.warned = false;
}

}  // namespace

uint64_t PictureFingerprint(const PixelImage& picture) {
    // FNV-1a over the pixels two at a time.
    uint64_t hash = 0xCBF29CE484222325ull ^ (uint64_t(uint32_t(picture.width)) << 32 | uint32_t(picture.height));
    const uint32_t* p = picture.pixels.data();
    const size_t count = picture.pixels.size();
    size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        uint64_t pair;
        // memcpy reads two 32-bit pixels as one 64-bit value without needing 64-bit alignment.
        std::memcpy(&pair, p + i, sizeof pair);
        hash = (hash ^ pair) * 0x100000001B3ull;
    }
    // An odd last pixel is mixed in on its own.
    if (i < count) hash = (hash ^ p[i]) * 0x100000001B3ull;
    return hash;
}

void ResetFrozenGameWatch() {
    Watch& w = TheWatch();
    std::lock_guard<std::mutex> hold(w.lock);
    Forget(w, 0);
}

void WatchForFrozenGame(platform::WindowHandle window) {
    if (!window) return;
    Watch& w = TheWatch();
    const int64_t now = platform::MonotonicMs();
    {
        std::lock_guard<std::mutex> hold(w.lock);
        if (w.window != window) Forget(w, window);
        // Returns when another thread is sampling or the last sample is under 30 s old. The time
        // is recorded before capturing, so even a failed capture waits out the interval.
        if (w.sampling || (w.lastSampleMs >= 0 && now - w.lastSampleMs < FrozenGameCheckMs)) return;
        w.sampling = true;
        w.lastSampleMs = now;
    }
    Rect whole{};
    PixelImage picture;
    const bool captured = CaptureImage(window, whole, picture);
    const uint64_t fingerprint = captured ? PictureFingerprint(picture) : 0;
    bool warn = false;
    {
        std::lock_guard<std::mutex> hold(w.lock);
        w.sampling = false;
        // If the watched window changed during the capture, this result is dropped.
        if (!captured || w.window != window) return;  // a window without a picture tells nothing
        // A new or changed picture restarts the count and the clock and allows a new warning.
        // Otherwise the warning needs 5 unchanged checks and 5 minutes since the change; samples
        // every 30 s reach 10 checks when the 5 minutes pass.
        if (!w.seen || fingerprint != w.fingerprint) {
            w.seen = true;
            w.fingerprint = fingerprint;
            w.unchangedSinceMs = now;
            w.checks = 0;
            w.warned = false;
        } else if (++w.checks >= FrozenGameMinChecks && !w.warned &&
                   now - w.unchangedSinceMs >= int64_t(FrozenGameMinutes) * 60'000) {
            w.warned = true;
            warn = true;
        }
    }
    // Logged outside the lock, and only once per unchanged stretch, because warned stays set until
    // the picture changes.
    if (warn) {
        AppendLog(FrozenGameLine);
        CountInRun(Tally::FrozenGame);
    }
}
