// Plain value types shared by every layer: rectangles and points in game-window client
// coordinates, and the masked picture form all recognition works on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// {x, y, w, h}; w == 0 or h == 0 stands for the whole client area.
struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    bool operator==(const Rect&) const = default;
};

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Point&) const = default;
};

// Five bits per channel: the three low bits of every channel are dropped so that colour noise
// below that step never decides a match.
constexpr uint32_t ColourMask = 0xF8F8F8;

// Pixels 0x00RRGGBB, row 0 at the top, every pixel ANDed with ColourMask.
struct PixelImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // width * height, row by row

    bool empty() const { return width <= 0 || height <= 0; }
    uint32_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t& at(int32_t x, int32_t y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    const uint32_t* row(int32_t y) const { return pixels.data() + size_t(y) * size_t(width); }
    uint32_t* row(int32_t y) { return pixels.data() + size_t(y) * size_t(width); }
    void resize(int32_t w, int32_t h) {
        width = w;
        height = h;
        pixels.assign(size_t(w > 0 ? w : 0) * size_t(h > 0 ? h : 0), 0);
    }
};
