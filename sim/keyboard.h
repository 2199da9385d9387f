// The keyboard as the game sees it through posted messages: a key is down from its key-down
// message to its key-up. As Windows repeats the key-down of a key held down, a key-down of a key
// that is already down is a repeat, not a new press.
#pragma once

#include <array>
#include <cstdint>

namespace sim {

struct Keyboard {
    std::array<bool, 256> down{};
    int64_t repeats = 0;  // key-downs of keys already down
};

// A key-down message: true when it is a new press, false for a repeat.
inline bool KeyGoesDown(Keyboard& k, uint32_t code) {
    bool& down = k.down[code & 0xFF];
    if (down) {
        ++k.repeats;
        return false;
    }
    down = true;
    return true;
}

inline void KeyGoesUp(Keyboard& k, uint32_t code) { k.down[code & 0xFF] = false; }

inline bool IsKeyDown(const Keyboard& k, uint32_t code) { return k.down[code & 0xFF]; }

}  // namespace sim
