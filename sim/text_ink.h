// The ink of a caption as the platform rasteriser draws it: the game's glyphs are exactly the
// pixels the bot's own text pictures have, which is what makes its text search work.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace sim {

struct TextStyle {
    int height = -12;     // "宋体" at this pixel height
    bool bold = false;
    bool underline = false;
};

struct TextInk {
    int width = 0;   // the drawn picture, margins included
    int height = 0;
    std::vector<uint8_t> ink;  // width * height, 1 where the rasteriser put red
    Rect box;                  // bounding box of the ink; empty when nothing was drawn
    bool on(int x, int y) const { return ink[size_t(y) * size_t(width) + size_t(x)] != 0; }
};

constexpr const char* GameFace = "宋体";

// Drawn once per text and style and kept: the game redraws the same captions on every frame.
std::shared_ptr<const TextInk> TextInkFor(const std::string& text, const TextStyle& style);

}  // namespace sim
