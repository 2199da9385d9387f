// Picture files the game reads: the 24-bit BMP crops of resources/ that it draws. (Pictures of the
// game window are written as PNG through the platform: platform::WritePngFile.)
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace sim {

// Uncompressed 24-bit BMP, bottom-up or top-down, into 0x00RRGGBB pixels. False (and an empty
// picture) for anything else or for bytes too short for what the headers claim.
bool ParseBmp24(std::span<const uint8_t> bytes, PixelImage& out);
// A BMP of resources/ by file name; false when it is missing or malformed.
bool LoadResourcePicture(std::string_view name, PixelImage& out);

}  // namespace sim
