// BMP files made in the tests: the writer the picture tests and the fuzz test start from.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace bmp_builder {

inline void Put(std::vector<uint8_t>& out, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// 0x00RRGGBB pixels, row 0 at the top, as a BMP of the given depth (24 or 32), bottom-up unless
// topDown (negative height).
inline std::vector<uint8_t> Encode(const PixelImage& picture, int bitsPerPixel = 24, bool topDown = false) {
    const int bytesPerPixel = bitsPerPixel / 8;
    const size_t stride = (size_t(picture.width) * size_t(bitsPerPixel) + 31) / 32 * 4;
    std::vector<uint8_t> out(54 + stride * size_t(picture.height), 0);
    out[0] = 'B';
    out[1] = 'M';
    Put(out, 2, uint32_t(out.size()), 4);
    Put(out, 10, 54, 4);
    Put(out, 14, 40, 4);
    Put(out, 18, uint32_t(picture.width), 4);
    Put(out, 22, uint32_t(topDown ? -picture.height : picture.height), 4);
    Put(out, 26, 1, 2);
    Put(out, 28, uint32_t(bitsPerPixel), 2);
    Put(out, 34, uint32_t(stride * size_t(picture.height)), 4);
    for (int y = 0; y < picture.height; ++y) {
        const int fileRow = topDown ? y : picture.height - 1 - y;
        for (int x = 0; x < picture.width; ++x) {
            const size_t at = 54 + size_t(fileRow) * stride + size_t(x) * size_t(bytesPerPixel);
            const uint32_t p = picture.at(x, y);
            out[at] = uint8_t(p);
            out[at + 1] = uint8_t(p >> 8);
            out[at + 2] = uint8_t(p >> 16);
        }
    }
    return out;
}

}  // namespace bmp_builder
