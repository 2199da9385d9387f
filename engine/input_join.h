// What every posted-input method does around its messages: join the calling thread's input
// state with the window's thread, and set the keyboard state the window will read.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/platform.h"

// Joined from construction to destruction, so a thread stopped inside a click still undoes it.
class InputJoin {
public:
    explicit InputJoin(platform::WindowHandle window);
    ~InputJoin();
    InputJoin(const InputJoin&) = delete;
    InputJoin& operator=(const InputJoin&) = delete;

private:
    uint64_t own_ = 0;
    uint64_t target_ = 0;
    bool joined_ = false;
};

// A mouse button or key that the calling thread has posted down and not yet up. A run thread
// stopped between the two posts the release on its way out, so nothing stays held in the game.
struct HeldInput {
    platform::WindowHandle window = 0;
    bool key = false;
    uint32_t id = 0;              // the button's wParam flag, or the posted virtual key
    uint32_t releaseMessage = 0;  // the up message, with its parameters
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};
void NoteInputDown(const HeldInput& held);
void NoteInputUp(platform::WindowHandle window, bool key, uint32_t id);

// Keyboard-state entries of the modifier flags (each modifier has its generic, left and right key).
void SetModifierEntries(platform::KeyboardState& state, int modifiers, uint8_t value);
