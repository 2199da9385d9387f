#include "routines/events/hold_keys.h"

#include "engine/engine.h"
#include "platform/messages.h"

namespace {

// Days since 1970-01-01 of a civil date: whole seconds keep counting over midnight.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int64_t LocalWholeSeconds() {
    const platform::LocalTime t = platform::LocalNow();
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

// Keys still down when the hold ends early (a stop) go up here, posted without waiting: a key
// left down would keep the character moving after the run.
struct KeysDown {
    platform::WindowHandle window;
    int keys[2];
    bool released = false;
    ~KeysDown() {
        if (released) return;
        for (int key : keys) {
            if (key == 0) continue;
            const KeyMessageParts up = KeyParts(key, ModifierNone, true);
            platform::PostWindowMessage(window, msg::KeyUp, up.virtualKey, intptr_t(up.lParam));
        }
    }
};

}  // namespace

void HoldKeys(int key, int ms, int secondKey) {
    const platform::WindowHandle window = GameWindow.load();
    KeysDown down{window, {key, secondKey}};
    int64_t start = LocalWholeSeconds();
    for (;;) {
        const int64_t now = LocalWholeSeconds();
        if (now < start) start = now;  // the clock was set back: count from here rather than hold on
        if ((now - start) * 1000 >= ms) break;
        GameInput.KeyDown(window, key);
        if (secondKey != 0) GameInput.KeyDown(window, secondKey);
        platform::ProcessPendingMessages();
    }
    GameInput.KeyUp(window, key);
    if (secondKey != 0) GameInput.KeyUp(window, secondKey);
    down.released = true;
    if (key != RightKey && secondKey == 0) Delay(500);
}

void Jump() { HoldKeys(RightKey, 100, SpaceKey); }

void TapRightTwice() {
    const platform::WindowHandle window = GameWindow.load();
    KeysDown down{window, {RightKey, 0}};
    GameInput.KeyPress(window, RightKey);
    Delay(18);
    GameInput.KeyPress(window, RightKey);
    down.released = true;
}
