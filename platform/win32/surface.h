// The backend's drawing surface: a memory context holding its own bitmap, or a device context
// borrowed from a window.
#pragma once

#include <windows.h>

#include "platform/platform.h"

namespace platform {

struct Surface {
    HDC dc = nullptr;
    HWND window = nullptr;             // set for a window's device context
    bool wholeWindow = false;          // a window context: of the whole window, not the client area
    HBITMAP bitmap = nullptr;          // set for a memory surface
    HGDIOBJ previousBitmap = nullptr;  // what the memory context held before `bitmap`
};

namespace win32 {

// A memory context compatible with `compatibleWith` (the screen when null) holding a new
// width x height bitmap, filled black unless the caller is about to paint all of it (`black`
// false). bitsPerPixel 0 asks for the format of whatever `compatibleWith` holds; any other value
// for a bitmap of exactly that depth (16 bits: 5-6-5).
Surface* NewMemorySurface(HDC compatibleWith, int width, int height, int bitsPerPixel, bool black = true);

}  // namespace win32
}  // namespace platform
