// Fixtures for the recognition tests: texts drawn with the platform rasteriser onto pictures, and
// a simulated game window showing such a picture.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/capture.h"
#include "engine/game_globals.h"
#include "platform/platform.h"
#include "support/sim_fixture.h"

namespace engine_fixture {

struct InkBox {
    int left = 0, top = 0, width = 0, height = 0;
};

struct TextStyle {
    bool bold = false;
    bool underline = false;
    int height = -12;
    std::string face = "宋体";
};

// The rasteriser's picture of the text: ink pixels (red) on black.
inline PixelImage RasterisedText(const std::string& text, const TextStyle& style = {}) {
    platform::FontSpec font;
    font.face = style.face;
    font.height = style.height;
    font.bold = style.bold;
    font.underline = style.underline;
    PixelImage picture;
    platform::Surface* surface = platform::DrawTextPicture(font, text);
    if (surface) {
        ReadPixels(surface, picture);
        platform::ReleaseSurface(surface);
    }
    return picture;
}

inline InkBox InkOf(const PixelImage& picture) {
    int left = picture.width, top = picture.height, right = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.at(x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

// Draws the text's ink in `colour` so that the ink box's top-left pixel lands on (x, y); returns
// the ink box in the target's coordinates.
inline InkBox DrawTextAt(PixelImage& target, int x, int y, const std::string& text, uint32_t colour,
                         const TextStyle& style = {}) {
    const PixelImage picture = RasterisedText(text, style);
    const InkBox ink = InkOf(picture);
    for (int py = 0; py < picture.height; ++py)
        for (int px = 0; px < picture.width; ++px) {
            if (picture.at(px, py) == 0) continue;
            const int tx = x + px - ink.left, ty = y + py - ink.top;
            if (tx >= 0 && ty >= 0 && tx < target.width && ty < target.height) target.at(tx, ty) = colour;
        }
    return {x, y, ink.width, ink.height};
}

// Where FindText reports a text whose ink box is `ink` (a template without the extra ring of
// background points): one pixel right of and below the ink box's centre.
inline Point ExpectedCentre(const InkBox& ink) { return {ink.left + ink.width / 2 + 1, ink.top + ink.height / 2 + 1}; }

inline PixelImage Filled(int width, int height, uint32_t colour) {
    PixelImage picture;
    picture.resize(width, height);
    for (uint32_t& p : picture.pixels) p = colour;
    return picture;
}

// A picture whose every pixel differs from its neighbours: dark noise with channels below 0x60.
inline PixelImage DarkTexture(int width, int height, uint32_t seed = 12345) {
    PixelImage picture;
    picture.resize(width, height);
    uint32_t state = seed;
    for (uint32_t& p : picture.pixels) {
        state = state * 1664525u + 1013904223u;
        p = (state >> 8) & 0x585858u;
    }
    return picture;
}

// A desktop with one window whose client area shows `picture` (masked, as a capture reads it);
// GameWindow points at it while the fixture lives.
struct GameScreen {
    testing_support::OneWindowDesktop desktop;
    explicit GameScreen(const PixelImage& picture) : desktop(picture.width, picture.height) {
        Show(picture);
        GameWindow.store(desktop.window);
    }
    ~GameScreen() { GameWindow.store(0); }
    void Show(const PixelImage& picture) {
        desktop.Paint([picture](PixelImage& client) {
            for (int y = 0; y < client.height && y < picture.height; ++y)
                for (int x = 0; x < client.width && x < picture.width; ++x) client.at(x, y) = picture.at(x, y);
        });
    }
};

}  // namespace engine_fixture
