// The mouse methods of BackgroundInput.
#include <cstdlib>
#include <initializer_list>

#include "engine/frozen_game.h"
#include "engine/input.h"
#include "engine/input_join.h"
#include "engine/run_control.h"
#include "platform/messages.h"

// The program's one posted-input object; both its delays start at DefaultDelay.
BackgroundInput GameInput;

namespace {

struct MouseButton {
    uint32_t down;
    uint32_t up;
    uint32_t doubleClick;
    uint32_t wParamFlag;
    uint8_t stateEntry;  // keyboard-state entry of the button
};
// Each button has its down, up and double-click messages, its wParam flag while held, and its
// keyboard-state entry.
constexpr MouseButton LeftButton{msg::LeftDown, msg::LeftUp, msg::LeftDoubleClick, msg::ButtonLeft, 0x01};
constexpr MouseButton RightButton{msg::RightDown, msg::RightUp, msg::RightDoubleClick, msg::ButtonRight, 0x02};
constexpr MouseButton MiddleButton{msg::MiddleDown, msg::MiddleUp, msg::MiddleDoubleClick, msg::ButtonMiddle, 0x04};
// Every message here is a move and there is no state entry, so moves never sample the frozen-game
// watch and are never noted as held.
constexpr MouseButton NoButton{msg::MouseMove, msg::MouseMove, msg::MouseMove, 0, 0};

constexpr int UseMouseDelay = -1;

// One message of a pattern: whether the button is held during it, and the wait after it.
struct MouseStep {
    uint32_t message;
    bool held;
    int waitMs;  // UseMouseDelay: the object's mouse delay
};

void PostMouseSteps(platform::WindowHandle window, Point at, int modifiers, const MouseButton& button, int mouseDelay,
                    std::initializer_list<MouseStep> steps) {
    // Only patterns that start with the button held sample the frozen-game watch (clicks, double
    // clicks and presses). Releases and moves do not, and the sampling happens before the join.
    if (button.stateEntry && steps.begin()->held) WatchForFrozenGame(window);  // a click or a press
    InputUnderWay busy;
    InputJoin join(window);
    for (const MouseStep& step : steps) {
        platform::KeyboardState state{};
        // 0x81 marks an entry as down with its toggle bit set; the button shows as held only
        // during held steps.
        if (step.held && button.stateEntry) state[button.stateEntry] = 0x81;
        SetModifierEntries(state, modifiers, 0x81);
        state[0x90] = 0x81;  // Num Lock
        platform::SetThreadKeyboardState(state);

        // wParam combines the held button's flag with the Ctrl and Shift flags, and the point is
        // packed into lParam.
        uintptr_t wParam = step.held ? button.wParamFlag : 0;
        if (modifiers & ModifierCtrl) wParam |= msg::ButtonCtrl;
        if (modifiers & ModifierShift) wParam |= msg::ButtonShift;
        platform::PostWindowMessage(window, step.message, wParam, msg::MouseParam(at.x, at.y));
        // An up clears the held note, while a held step records the up to post if the run thread
        // stops first. The move check keeps NoButton, whose up message is a move, out of both.
        if (step.message == button.up && step.message != msg::MouseMove)
            NoteInputUp(window, false, button.wParamFlag);
        else if (step.held && step.message != msg::MouseMove)
            NoteInputDown({window, false, button.wParamFlag, button.up, 0, msg::MouseParam(at.x, at.y)});
        // UseMouseDelay takes the delay that was read when the public method was called; fixed
        // waits keep their own values.
        Delay(step.waitMs == UseMouseDelay ? mouseDelay : step.waitMs);
    }
}

void Press(platform::WindowHandle w, Point at, int mods, const MouseButton& b, int delay) {
    PostMouseSteps(w, at, mods, b, delay, {{b.down, true, UseMouseDelay}});
}
void Release(platform::WindowHandle w, Point at, int mods, const MouseButton& b, int delay) {
    PostMouseSteps(w, at, mods, b, delay, {{b.up, false, UseMouseDelay}});
}
void Click(platform::WindowHandle w, Point at, int mods, const MouseButton& b, int delay) {
    PostMouseSteps(w, at, mods, b, delay, {{b.down, true, UseMouseDelay}, {b.up, false, UseMouseDelay}});
}
void DoubleClick(platform::WindowHandle w, Point at, int mods, const MouseButton& b, int delay) {
    // Down and double-click wait 1, the first up waits the mouse delay and the last up waits 2.
    // With a delay of 16, a double click spends 1+16+1+2 = 20 in waits.
    PostMouseSteps(w, at, mods, b, delay,
                   {{b.down, true, 1}, {b.up, false, UseMouseDelay}, {b.doubleClick, true, 1}, {b.up, false, 2}});
}

}  // namespace

// Zero or a negative value resets the delay to 16, so there is no way to set no delay.
void BackgroundInput::SetMouseDelay(int ms) { mouseDelay_ = ms <= 0 ? DefaultDelay : ms; }
void BackgroundInput::SetKeyDelay(int ms) { keyDelay_ = ms <= 0 ? DefaultDelay : ms; }

// Window 0 moves the real cursor; any other window receives only a posted move.
void BackgroundInput::MoveMouse(platform::WindowHandle window, Point at) {
    if (window != 0)
        PostMouseMove(window, at);
    else
        platform::SetCursorScreenPosition(at);
}

void BackgroundInput::Wheel(platform::WindowHandle window, int amount, uint32_t flags) {
    // Any amount under 1 scrolls one way and 1 or more the other, with |amount| messages. So -3
    // posts three +120 deltas, 2 posts two -120 deltas, and 0 posts none.
    const int16_t delta = amount < 1 ? 120 : -120;
    // The delta goes in the high 16 bits and the low 16 bits of flags in the low half, so -120
    // becomes 0xFF88 in the high word.
    const uintptr_t wParam = uintptr_t(uint16_t(delta)) << 16 | (flags & 0xFFFF);
    Point cursor;
    // The real cursor's screen position is used as the point, whichever window is given.
    platform::CursorScreenPosition(cursor);
    for (int i = 0; i < std::abs(amount); ++i)
        platform::PostWindowMessage(window, msg::MouseWheel, wParam, msg::MouseParam(cursor.x, cursor.y));
    Delay(8);
}

void BackgroundInput::PostMouseMove(platform::WindowHandle w, Point at, int mods) {
    PostMouseSteps(w, at, mods, NoButton, MouseDelay(), {{msg::MouseMove, false, UseMouseDelay}});
}

// Each public mouse method reads the current mouse delay once, at the call, and passes it down.
void BackgroundInput::LeftDown(platform::WindowHandle w, Point at, int m) { Press(w, at, m, LeftButton, MouseDelay()); }
void BackgroundInput::LeftUp(platform::WindowHandle w, Point at, int m) { Release(w, at, m, LeftButton, MouseDelay()); }
void BackgroundInput::LeftClick(platform::WindowHandle w, Point at, int m) { Click(w, at, m, LeftButton, MouseDelay()); }
void BackgroundInput::LeftDoubleClick(platform::WindowHandle w, Point at, int m) {
    DoubleClick(w, at, m, LeftButton, MouseDelay());
}
void BackgroundInput::RightDown(platform::WindowHandle w, Point at, int m) { Press(w, at, m, RightButton, MouseDelay()); }
void BackgroundInput::RightUp(platform::WindowHandle w, Point at, int m) { Release(w, at, m, RightButton, MouseDelay()); }
void BackgroundInput::RightClick(platform::WindowHandle w, Point at, int m) { Click(w, at, m, RightButton, MouseDelay()); }
void BackgroundInput::RightDoubleClick(platform::WindowHandle w, Point at, int m) {
    DoubleClick(w, at, m, RightButton, MouseDelay());
}
void BackgroundInput::MiddleDown(platform::WindowHandle w, Point at, int m) { Press(w, at, m, MiddleButton, MouseDelay()); }
void BackgroundInput::MiddleUp(platform::WindowHandle w, Point at, int m) { Release(w, at, m, MiddleButton, MouseDelay()); }
void BackgroundInput::MiddleClick(platform::WindowHandle w, Point at, int m) {
    Click(w, at, m, MiddleButton, MouseDelay());
}
void BackgroundInput::MiddleDoubleClick(platform::WindowHandle w, Point at, int m) {
    DoubleClick(w, at, m, MiddleButton, MouseDelay());
}
