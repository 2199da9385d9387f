// Shared by the fuzz targets: pictures, areas and small choices made from the fuzzer's bytes, and
// a check that stops the run with a message when an expectation fails.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/types.h"

#define FUZZ_CHECK(condition)                                                                 \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "%s:%d: expectation failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)

namespace fuzz {

// A picture of at most maxSide pixels a side whose pixels come from a palette of up to four
// masked colours, so that searches have a fair chance of matching.
inline PixelImage Picture(FuzzedDataProvider& data, int maxSide) {
    PixelImage picture;
    const int width = data.ConsumeIntegralInRange(1, maxSide);
    const int height = data.ConsumeIntegralInRange(1, maxSide);
    uint32_t palette[4];
    for (uint32_t& colour : palette) colour = data.ConsumeIntegral<uint32_t>() & ColourMask;
    picture.resize(width, height);
    for (uint32_t& p : picture.pixels) p = palette[data.ConsumeIntegralInRange(0, 3)];
    return picture;
}

// One coordinate: near the picture mostly, sometimes at the ends of the 32-bit range.
inline int32_t Coordinate(FuzzedDataProvider& data, int32_t side) {
    switch (data.ConsumeIntegralInRange(0, 7)) {
        case 0: return INT32_MIN;
        case 1: return INT32_MAX;
        case 2: return -1;
        case 3: return data.ConsumeIntegral<int32_t>();
        default: return data.ConsumeIntegralInRange(-2, side + 2);
    }
}

// A search area: the whole picture (empty Rect), or any Rect, extremes included.
inline Rect Area(FuzzedDataProvider& data, const PixelImage& picture) {
    if (data.ConsumeBool()) return Rect{};
    return {Coordinate(data, picture.width), Coordinate(data, picture.height), Coordinate(data, picture.width),
            Coordinate(data, picture.height)};
}

}  // namespace fuzz
