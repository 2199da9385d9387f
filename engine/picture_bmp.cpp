// BMP decoding for the picture templates: a small, strict reader that checks every size against
// the buffer before it reads.
#include <cstring>

#include "engine/pictures.h"

namespace {

// Little-endian reads; the 54-byte minimum checked first covers every fixed offset read from the
// headers.
uint16_t U16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }
uint32_t U32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Always returns false, so each check can fail with a single return statement.
bool Fail(std::string& error, std::string why) {
    error = "BMP: " + std::move(why);
    return false;
}

}  // namespace

bool DecodeBmp(std::span<const uint8_t> bmp, PixelImage& out, std::string& error) {
    // Cleared first, so any failure leaves an empty image and only its own message.
    out = {};
    error.clear();
    constexpr size_t FileHeader = 14;
    constexpr size_t InfoHeader = 40;
    if (bmp.size() < FileHeader + InfoHeader) return Fail(error, "truncated header (" + std::to_string(bmp.size()) + " bytes)");
    if (bmp[0] != 'B' || bmp[1] != 'M') return Fail(error, "not a BMP file (no \"BM\" signature)");
    const uint32_t dataOffset = U32(bmp, 10);
    const uint32_t infoSize = U32(bmp, 14);
    if (infoSize < InfoHeader) return Fail(error, "unsupported info header of " + std::to_string(infoSize) + " bytes");
    // Widened to 64 bits so a huge declared header size cannot wrap around the check.
    if (uint64_t(FileHeader) + infoSize > bmp.size()) return Fail(error, "truncated info header");
    const int32_t width = int32_t(U32(bmp, 18));
    const int32_t height = int32_t(U32(bmp, 22));
    const uint16_t planes = U16(bmp, 26);
    const uint16_t bitsPerPixel = U16(bmp, 28);
    const uint32_t compression = U32(bmp, 30);
    if (width <= 0) return Fail(error, "width " + std::to_string(width) + " is not positive");
    // A negative height means rows are stored top-down; INT32_MIN is refused because it has no
    // positive counterpart.
    if (height == 0 || height == INT32_MIN) return Fail(error, "bad height " + std::to_string(height));
    const bool topDown = height < 0;
    const int32_t rows = topDown ? -height : height;
    if (width > MaxBmpSide || rows > MaxBmpSide)
        return Fail(error, "picture of " + std::to_string(width) + " x " + std::to_string(rows) + " is too large");
    if (planes != 1) return Fail(error, std::to_string(planes) + " planes");
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        return Fail(error, "unsupported depth of " + std::to_string(bitsPerPixel) + " bits per pixel");
    if (compression != 0) return Fail(error, "compressed (compression " + std::to_string(compression) + ")");

    const uint64_t bytesPerPixel = bitsPerPixel / 8;
    // Rows are padded to whole 4-byte words: a width of 3 at 24 bits needs 9 bytes and takes a
    // stride of 12.
    const uint64_t stride = (uint64_t(width) * bitsPerPixel + 31) / 32 * 4;
    const uint64_t rowBytes = uint64_t(width) * bytesPerPixel;
    // Pixels start after the header the file declares (a V4 or V5 header is longer than 40
    // bytes); an offset inside it would read header fields as pixels.
    if (dataOffset < uint64_t(FileHeader) + infoSize)
        return Fail(error, "pixel data offset " + std::to_string(dataOffset) + " inside the " +
                               std::to_string(infoSize) + "-byte info header");
    if (dataOffset > bmp.size())
        return Fail(error, "pixel data offset " + std::to_string(dataOffset) + " outside the file");
    // The last row may lack its padding; every byte read must lie inside the buffer.
    const uint64_t needed = uint64_t(dataOffset) + stride * uint64_t(rows - 1) + rowBytes;
    // Example: offset 54, 3 x 2 at 24 bits needs 54 + 12 + 9 = 75 bytes, so a file of 75 bytes
    // passes without the last row's padding.
    if (needed > bmp.size())
        return Fail(error, "truncated pixel data (" + std::to_string(bmp.size()) + " of " + std::to_string(needed) +
                               " bytes)");

    out.resize(width, rows);
    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t* source = bmp.data() + dataOffset + stride * uint64_t(r);
        // Bottom-up files fill the image from its last row upward so row 0 is always the top.
        uint32_t* target = out.row(topDown ? r : rows - 1 - r);
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = source + uint64_t(x) * bytesPerPixel;
            // Bytes are stored blue, green, red; a 32-bit pixel's fourth byte is dropped.
            target[x] = (uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0])) & ColourMask;
        }
    }
    return true;
}
