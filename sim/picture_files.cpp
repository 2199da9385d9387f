/*
 * Decodes uncompressed 24-bit BMP bytes into a PixelImage and feeds it the embedded resource of a
 * given name.
 */
#include "sim/picture_files.h"

#include "resources/embedded.h"

namespace sim {
namespace {

uint32_t Read32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Read16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// Crops of game graphics are small; anything larger is not one of ours.
constexpr int32_t LargestSide = 4096;

}  // namespace

bool ParseBmp24(std::span<const uint8_t> bytes, PixelImage& out) {
    out = PixelImage{};
    // The 54 bytes are the 14-byte file header plus a 40-byte info header.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const uint32_t pixelOffset = Read32(bytes, 10);
    const uint32_t headerSize = Read32(bytes, 14);
    const int32_t width = int32_t(Read32(bytes, 18));
    const int32_t rawHeight = int32_t(Read32(bytes, 22));
    // The file must have one plane, 24 bits per pixel and compression 0.
    if (headerSize < 40 || Read16(bytes, 26) != 1 || Read16(bytes, 28) != 24 || Read32(bytes, 30) != 0) return false;
    // INT32_MIN has no positive negation.
    if (rawHeight == INT32_MIN) return false;
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    if (width <= 0 || height <= 0 || width > LargestSide || height > LargestSide) return false;
    // Rows are padded to four bytes: width 5 gives 15 bytes, stored as 16.
    const size_t rowBytes = (size_t(width) * 3 + 3) / 4 * 4;
    // Subtracting instead of adding keeps the size check from overflowing.
    if (pixelOffset > bytes.size() || bytes.size() - pixelOffset < rowBytes * size_t(height)) return false;
    out.resize(width, height);
    for (int32_t y = 0; y < height; ++y) {
        // Bottom-up files store the image's last row first.
        const size_t row = pixelOffset + rowBytes * size_t(topDown ? y : height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            const size_t p = row + size_t(x) * 3;
            // Pixels are stored in the order blue, green, red.
            out.at(x, y) = uint32_t(bytes[p + 2]) << 16 | uint32_t(bytes[p + 1]) << 8 | bytes[p];
        }
    }
    return true;
}

bool LoadResourcePicture(std::string_view name, PixelImage& out) { return ParseBmp24(EmbeddedResource(name), out); }

}  // namespace sim
