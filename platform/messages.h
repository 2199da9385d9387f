// Window message numbers and flags the program posts to the game window. They are the
// game window's input protocol, so both backends and the simulated game share them.
#pragma once

#include <cstdint>

namespace msg {
constexpr uint32_t KeyDown = 0x0100;
constexpr uint32_t KeyUp = 0x0101;
constexpr uint32_t Char = 0x0102;
constexpr uint32_t SysKeyDown = 0x0104;
constexpr uint32_t SysKeyUp = 0x0105;
constexpr uint32_t MouseMove = 0x0200;
constexpr uint32_t LeftDown = 0x0201;
constexpr uint32_t LeftUp = 0x0202;
constexpr uint32_t LeftDoubleClick = 0x0203;
constexpr uint32_t RightDown = 0x0204;
constexpr uint32_t RightUp = 0x0205;
constexpr uint32_t RightDoubleClick = 0x0206;
constexpr uint32_t MiddleDown = 0x0207;
constexpr uint32_t MiddleUp = 0x0208;
constexpr uint32_t MiddleDoubleClick = 0x0209;
constexpr uint32_t MouseWheel = 0x020A;
constexpr uint32_t ImeChar = 0x0286;
constexpr uint32_t SelectAll = 0x00B1;  // edit control: select a range
constexpr uint32_t Paste = 0x0302;

constexpr uint32_t ButtonLeft = 0x0001;
constexpr uint32_t ButtonRight = 0x0002;
constexpr uint32_t ButtonShift = 0x0004;
constexpr uint32_t ButtonCtrl = 0x0008;
constexpr uint32_t ButtonMiddle = 0x0010;

constexpr intptr_t MouseParam(int32_t x, int32_t y) {
    return intptr_t((uint32_t(uint16_t(y)) << 16) | uint32_t(uint16_t(x)));
}
constexpr int32_t MouseX(intptr_t lParam) { return int16_t(uint32_t(lParam) & 0xFFFF); }
constexpr int32_t MouseY(intptr_t lParam) { return int16_t((uint32_t(lParam) >> 16) & 0xFFFF); }
}  // namespace msg
