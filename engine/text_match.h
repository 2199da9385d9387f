// The inner loop of the text search (Part 4.2, search steps 4 to 8), shared by
// FindTemplateInPicture and the benchmarks. Internal to the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/text_search.h"

namespace textmatch {

// A template laid over a picture of a given width: every point as an offset from the candidate's
// top-left pixel, in the two-ended checking order (point 3, the last point, point 4, ...), the
// anchor itself left out since it always matches its own colour.
struct CompiledTemplate {
    ptrdiff_t anchor = 0;
    std::vector<ptrdiff_t> offsets;
    std::vector<uint32_t> inkMasks;  // 0xFFFFFFFF for an ink point, 0 for a background point
};

// False when the template has no ink point or a point outside its own size.
bool Compile(const TextTemplate& tmpl, int32_t pictureWidth, CompiledTemplate& out);

// Visits the candidates tx in [xFirst, xLast], ty in [yFirst, yLast] (already inside the picture)
// in the scan order; `corner` receives the first matching candidate's (tx, ty).
bool Search(const PixelImage& image, const CompiledTemplate& compiled, int32_t colour, int xFirst, int xLast,
            int yFirst, int yLast, int order, Point& corner);

}  // namespace textmatch
