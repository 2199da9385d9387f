// What the capture test window shows: solid blocks of exact colours and a caption drawn with GDI
// in the game's font, over a plain background; and the picture a capture must read from it.
#pragma once

#include <windows.h>

#include "platform/platform.h"
#include "platform/types.h"

namespace capturetest {

constexpr int ClientWidth = 320;
constexpr int ClientHeight = 200;

constexpr COLORREF Background = RGB(0x20, 0x40, 0x60);
// Two colours that differ only in the three low bits of every channel.
constexpr COLORREF CloseColour = RGB(0x12, 0x34, 0x56);
constexpr COLORREF CloseColourLowBits = RGB(0x15, 0x33, 0x51);

struct Block {
    Rect area;
    COLORREF colour;
};

inline constexpr Block Blocks[] = {
    {{10, 10, 40, 30}, CloseColour},
    {{50, 10, 20, 30}, RGB(0xFF, 0xFF, 0xFF)},
    {{70, 10, 40, 30}, CloseColourLowBits},
    {{120, 10, 30, 30}, RGB(0xFF, 0x00, 0x00)},
    {{150, 10, 30, 30}, RGB(0x00, 0xF8, 0x08)},
    {{200, 60, 17, 9}, RGB(0x80, 0x00, 0xFF)},
    {{0, 0, 1, 1}, RGB(0x00, 0x00, 0xFF)},                                 // the client's first pixel
    {{ClientWidth - 1, ClientHeight - 1, 1, 1}, RGB(0xFF, 0xFF, 0x00)},  // and its last
};

constexpr Point CaptionAt{40, 120};
constexpr COLORREF CaptionColour = RGB(0xFF, 0xFF, 0xFF);
inline constexpr wchar_t CaptionText[] = L"确定";
inline constexpr char CaptionTextUtf8[] = "确定";

// The game's caption font: SimSun, 12 pixels, normal weight.
platform::FontSpec CaptionFont();

// Paints the whole client area.
void PaintClient(HDC dc);

// The client picture a capture must read: the blocks, and the caption's ink where
// `captionPicture` (its text picture, drawn two pixels in from the top left) has ink.
PixelImage ExpectedClientPicture(const PixelImage& captionPicture);

}  // namespace capturetest
