// Posted input: every click and key press goes to a window as posted messages in client
// coordinates. The real mouse pointer is never moved and the window need not be in front.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/types.h"

// Modifier flags of the input methods.
enum InputModifier : int {
    ModifierNone = 0,
    ModifierAlt = 1,
    ModifierCtrl = 2,
    ModifierShift = 4,
};

// The one posted-input object of the program is GameInput; its delays are shared by every
// thread that clicks or types.
class BackgroundInput {
public:
    static constexpr int DefaultDelay = 16;

    // A value of 0 or less stores the default.
    void SetMouseDelay(int ms);
    void SetKeyDelay(int ms);
    int MouseDelay() const { return mouseDelay_.load(); }
    int KeyDelay() const { return keyDelay_.load(); }

    // Window 0: places the real cursor at the point (screen coordinates).
    void MoveMouse(platform::WindowHandle window, Point at);
    void Wheel(platform::WindowHandle window, int amount, uint32_t flags);
    void PostMouseMove(platform::WindowHandle window, Point at, int modifiers = ModifierNone);

    void LeftDown(platform::WindowHandle window, Point at, int modifiers = ModifierNone);
    void LeftUp(platform::WindowHandle window, Point at, int modifiers = ModifierNone);
    void LeftClick(platform::WindowHandle window, Point at, int modifiers = ModifierNone);
    void LeftDoubleClick(platform::WindowHandle window, Point at, int modifiers = ModifierNone);
    void RightDown(platform::WindowHandle window, Point at, int modifiers = ModifierNone);
    void RightUp(platform::WindowHandle window, Point at, int modifiers = ModifierNone);
    void RightClick(platform::WindowHandle window, Point at, int modifiers = ModifierNone);
    void RightDoubleClick(platform::WindowHandle window, Point at, int modifiers = ModifierNone);
    void MiddleDown(platform::WindowHandle window, Point at, int modifiers = ModifierNone);
    void MiddleUp(platform::WindowHandle window, Point at, int modifiers = ModifierNone);
    void MiddleClick(platform::WindowHandle window, Point at, int modifiers = ModifierNone);
    void MiddleDoubleClick(platform::WindowHandle window, Point at, int modifiers = ModifierNone);

    // key: a virtual-key code (low 8 bits), or one of the numeric-pad codes of the key table.
    void KeyDown(platform::WindowHandle window, int key, int modifiers = ModifierNone);
    void KeyUp(platform::WindowHandle window, int key, int modifiers = ModifierNone);
    void KeyPress(platform::WindowHandle window, int key, int modifiers = ModifierNone);

    // False when the window is gone.
    bool PasteText(platform::WindowHandle window, const std::string& text, bool selectAll);
    // One IME character message per UTF-16 unit of the (UTF-8) text.
    void TypeText(platform::WindowHandle window, const std::string& text);

private:
    std::atomic<int32_t> mouseDelay_{DefaultDelay};
    std::atomic<int32_t> keyDelay_{DefaultDelay};
};

extern BackgroundInput GameInput;

// The key message parts of one key: the virtual key posted and its lParam (repeat count 1, scan
// code, extended-key bit, Alt bit; key-up adds bits 30 and 31).
struct KeyMessageParts {
    uint32_t virtualKey = 0;
    uint32_t lParam = 0;
};
KeyMessageParts KeyParts(int key, int modifiers, bool keyUp);

// UTF-8 to UTF-16 units; a malformed sequence becomes U+FFFD.
std::u16string Utf16Units(const std::string& utf8);
