// The auto-shout thread: while "选择框_自动喊话" is ticked, opens the chat line with Enter, types
// the shout text and sends it with a second Enter, once per interval.
#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "gamewindow/settings_globals.h"
#include "routines/events/hold_keys.h"
#include "routines/events/special_controls.h"
#include "routines/events/special_runs.h"

namespace {

constexpr int DefaultIntervalSeconds = 30;

void Shout() {
    const platform::WindowHandle window = GameWindow.load();
    GameInput.KeyPress(window, EnterKey);
    Delay(100);
    const std::string text = ShoutText.get();
    if (!text.empty()) GameInput.TypeText(window, text);
    Delay(100);
    GameInput.KeyPress(window, EnterKey);
}

// Waits until the clock reaches `due`, in pieces that Delay can take.
void WaitUntil(int64_t due) {
    for (int64_t left = due - platform::MonotonicMs(); left > 0; left = due - platform::MonotonicMs())
        Delay(int(std::min<int64_t>(left, 3600 * 1000)));
}

}  // namespace

void AutoShout() {
    if (AutoShoutFlag) AppendLog("***开启自动喊话***");
    int seconds = ShoutIntervalSeconds();
    const bool intervalValid = seconds > 0;
    if (!intervalValid) seconds = DefaultIntervalSeconds;
    bool intervalReported = false;
    // Shouts start one interval apart, however long the typing took.
    int64_t due = platform::MonotonicMs();
    for (;;) {
        if (AutoShoutFlag) {
            if (!intervalValid && !intervalReported) {
                AppendLog("喊话间隔无效，按" + std::to_string(DefaultIntervalSeconds) + "秒喊话");
                intervalReported = true;
            }
            Shout();
        }
        due = std::max(due + int64_t(seconds) * 1000, platform::MonotonicMs());
        WaitUntil(due);
    }
}
