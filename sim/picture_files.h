// Picture files the game reads and writes: the 24-bit BMP crops of resources/ that it draws, and
// the PNG pictures of the game window that the demo leaves for a person to look at.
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

// A PNG of the picture: 8-bit RGB, stored (uncompressed) deflate blocks.
std::vector<uint8_t> EncodePng(const PixelImage& image);
bool WritePng(const std::string& path, const PixelImage& image);

}  // namespace sim
