/*
 * Picture helpers for the checks: colours packed and masked for comparison, areas cut out,
 * differences described, and pictures read from a platform surface or straight from the screen.
 */
#include "support/pictures.h"

#include <cstdio>

#include "engine/capture.h"

namespace winetest {

uint32_t MaskedPixel(COLORREF colour) {
    // COLORREF keeps red in its low byte; this packs it as 0xRRGGBB, the order the screen pixels
    // below have, before ColourMask is applied.
    return ((uint32_t(GetRValue(colour)) << 16) | (uint32_t(GetGValue(colour)) << 8) | GetBValue(colour)) & ColourMask;
}

PixelImage Crop(const PixelImage& picture, Rect area) {
    PixelImage part;
    // An empty area, or one reaching past the picture, gives an empty image rather than a partial
    // crop: x 10, w 20 on a 25-wide picture gives nothing.
    if (area.x < 0 || area.y < 0 || area.w <= 0 || area.h <= 0 || area.x + area.w > picture.width ||
        area.y + area.h > picture.height)
        return part;
    part.resize(area.w, area.h);
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x) part.at(x, y) = picture.at(area.x + x, area.y + y);
    return part;
}

std::string DescribeDifference(const PixelImage& seen, const PixelImage& expected) {
    char text[200];
    if (seen.width != expected.width || seen.height != expected.height) {
        std::snprintf(text, sizeof text, "seen %dx%d, expected %dx%d", seen.width, seen.height, expected.width,
                      expected.height);
        return text;
    }
    int differing = 0;
    int firstX = 0, firstY = 0;
    for (int y = 0; y < seen.height; ++y)
        for (int x = 0; x < seen.width; ++x)
            if (seen.at(x, y) != expected.at(x, y) && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
    // Matching pictures give an empty string.
    if (differing == 0) return {};
    std::snprintf(text, sizeof text, "%d pixels differ, first at (%d,%d): seen %06X, expected %06X", differing, firstX,
                  firstY, unsigned(seen.at(firstX, firstY)), unsigned(expected.at(firstX, firstY)));
    return text;
}

PixelImage TakePicture(platform::Surface* surface) {
    PixelImage picture;
    // A failed read leaves an empty picture; the surface is released either way.
    if (!ReadPixels(surface, picture)) picture = PixelImage();
    platform::ReleaseSurface(surface);
    return picture;
}

std::string Describe(const Rect& area) {
    char text[80];
    std::snprintf(text, sizeof text, "{%d,%d,%d,%d}", int(area.x), int(area.y), int(area.w), int(area.h));
    return text;
}

PixelImage ScreenPicture(RECT area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    PixelImage picture;
    // A zero or inverted rectangle returns before any device context is taken.
    if (width <= 0 || height <= 0) return picture;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so its first row is the area's top row.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
        // Makes sure the BitBlt has finished writing the DIB's bits before they are read.
        GdiFlush();
        picture.resize(width, height);
        const uint32_t* source = static_cast<const uint32_t*>(bits);
        for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = source[i] & 0xFFFFFF;
        SelectObject(memory, old);
    }
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

}  // namespace winetest
