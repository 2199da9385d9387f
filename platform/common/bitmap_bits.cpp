// Depth conversion shared by both backends: raw bitmap rows into the masked picture form.
#include <bit>
#include <cstring>

#include "platform/platform.h"

namespace platform {

static_assert(std::endian::native == std::endian::little, "32-bit rows are read as little-endian words");

namespace {

// Blue, green, red, unused: one little-endian word a pixel, masked. Eight at a time, in a form
// the compiler turns into vector instructions.
void MaskWords(const uint8_t* __restrict in, uint32_t* __restrict out, int count) {
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        uint32_t words[8];
        std::memcpy(words, in + 4 * size_t(x), sizeof words);
        for (int k = 0; k < 8; ++k) out[x + k] = words[k] & ColourMask;
    }
    for (; x < count; ++x) {
        uint32_t word;
        std::memcpy(&word, in + 4 * size_t(x), 4);
        out[x] = word & ColourMask;
    }
}

}  // namespace

bool ConvertBitmapBits(const BitmapBits& bits, PixelImage& out) {
    const int bytesPerPixel = bits.bitsPerPixel / 8;
    const bool valid = bits.width > 0 && bits.height > 0 &&
                       (bits.bitsPerPixel == 16 || bits.bitsPerPixel == 24 || bits.bitsPerPixel == 32) &&
                       bits.bytesPerRow >= bits.width * bytesPerPixel &&
                       bits.bytes.size() >= size_t(bits.bytesPerRow) * size_t(bits.height);
    if (!valid) {
        out = PixelImage();
        return false;
    }
    // The picture's memory is kept for the next conversion into it: every pixel is written below.
    out.width = bits.width;
    out.height = bits.height;
    out.pixels.resize(size_t(bits.width) * size_t(bits.height));
    for (int y = 0; y < bits.height; ++y) {
        const uint8_t* in = bits.bytes.data() + size_t(y) * size_t(bits.bytesPerRow);
        uint32_t* row = out.row(y);
        switch (bits.bitsPerPixel) {
        case 32: MaskWords(in, row, bits.width); break;
        case 24:  // packed blue, green, red; rows padded to whole words
            for (int x = 0; x < bits.width; ++x, in += 3)
                row[x] = (uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16) & ColourMask;
            break;
        case 16:  // 5-6-5; the lowest green bit is dropped
            for (int x = 0; x < bits.width; ++x, in += 2) {
                uint32_t v = uint32_t(in[0]) | uint32_t(in[1]) << 8;
                row[x] = (v & 0x1F) << 3 | (v & 0x7C0) << 5 | (v & 0xF800) << 8;
            }
            break;
        }
    }
    return true;
}

}  // namespace platform
