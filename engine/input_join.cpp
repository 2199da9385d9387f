#include "engine/input_join.h"

#include "engine/input.h"

InputJoin::InputJoin(platform::WindowHandle window)
    : own_(platform::CurrentThreadId()), target_(platform::WindowThreadId(window)) {
    if (own_ != 0 && target_ != 0 && own_ != target_) joined_ = platform::JoinThreadInput(own_, target_, true);
}

InputJoin::~InputJoin() {
    if (joined_) platform::JoinThreadInput(own_, target_, false);
}

namespace {
struct ModifierKeys {
    int flag;
    uint8_t keys[3];
};
constexpr ModifierKeys ModifierTable[] = {
    {ModifierAlt, {0x12, 0xA4, 0xA5}},
    {ModifierCtrl, {0x11, 0xA2, 0xA3}},
    {ModifierShift, {0x10, 0xA0, 0xA1}},
};
}  // namespace

void SetModifierEntries(platform::KeyboardState& state, int modifiers, uint8_t value) {
    for (const ModifierKeys& m : ModifierTable)
        if (modifiers & m.flag)
            for (uint8_t key : m.keys) state[key] = value;
}
