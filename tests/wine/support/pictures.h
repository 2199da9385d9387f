// Pictures in the tests: expected pixels from GDI colours, crops, and readable differences.
#pragma once

#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "platform/types.h"

namespace winetest {

// A GDI colour in the masked picture form the capture reads.
uint32_t MaskedPixel(COLORREF colour);

// The part `area` of `picture`; empty when the area leaves the picture.
PixelImage Crop(const PixelImage& picture, Rect area);

// Empty when both pictures are the same; otherwise says how they differ (sizes, or how many
// pixels and the first one).
std::string DescribeDifference(const PixelImage& seen, const PixelImage& expected);

// Reads and releases a surface; an empty picture when it cannot be read.
PixelImage TakePicture(platform::Surface* surface);

std::string Describe(const Rect& area);

// What the screen shows in `area` (screen coordinates), colours unmasked.
PixelImage ScreenPicture(RECT area);

}  // namespace winetest
