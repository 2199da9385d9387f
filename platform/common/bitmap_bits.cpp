// Depth conversion shared by both backends: raw bitmap rows into the masked picture form.
#include "platform/platform.h"

namespace platform {

bool ConvertBitmapBits(const BitmapBits& bits, PixelImage& out) {
    out = PixelImage();
    if (bits.width <= 0 || bits.height <= 0) return false;
    const int bytesPerPixel = bits.bitsPerPixel / 8;
    if (bits.bitsPerPixel != 16 && bits.bitsPerPixel != 24 && bits.bitsPerPixel != 32) return false;
    if (bits.bytesPerRow < bits.width * bytesPerPixel) return false;
    if (bits.bytes.size() < size_t(bits.bytesPerRow) * size_t(bits.height)) return false;

    out.resize(bits.width, bits.height);
    for (int y = 0; y < bits.height; ++y) {
        const uint8_t* in = bits.bytes.data() + size_t(y) * size_t(bits.bytesPerRow);
        uint32_t* row = out.row(y);
        switch (bits.bitsPerPixel) {
        case 32:
            for (int x = 0; x < bits.width; ++x, in += 4)
                row[x] = (uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16) & ColourMask;
            break;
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
