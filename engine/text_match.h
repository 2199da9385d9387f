// The inner loop of the text search (search steps 4 to 8), shared by FindTemplateInPicture and the
// benchmarks. Internal to the engine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/text_search.h"

namespace textmatch {

// A planned template laid over a picture of a given width: the anchor and the first checks as
// offsets from a candidate's top-left pixel. A candidate that passes the first checks is checked
// against every point of the template (read from `source`) in the two-ended order.
struct CompiledTemplate {
    static constexpr size_t FirstChecks = TextSearchPlan::FirstChecks;
    const TextTemplate* source = nullptr;
    int32_t pictureWidth = 0;
    int32_t width = 0, height = 0;  // the template's size: no point may read outside it
    size_t anchorIndex = 0;  // index into source->points
    ptrdiff_t anchor = 0;    // offset of the anchor pixel
    std::array<ptrdiff_t, FirstChecks> offsets{};
    std::array<uint32_t, FirstChecks> inkMasks{};  // 0xFFFFFFFF for an ink point, 0 for background
};

// Whether the template's plan was made for its present points (PlanTextSearch otherwise).
bool PlanFits(const TextTemplate& tmpl);

// False when the plan says the template cannot be searched (no ink point, or a point outside its
// own size). `tmpl` must outlive the compiled form; `plan` is tmpl.plan or a fresh plan of it.
bool Compile(const TextTemplate& tmpl, const TextSearchPlan& plan, int32_t pictureWidth, CompiledTemplate& out);

// Visits the candidates tx in [xFirst, xLast], ty in [yFirst, yLast] (already inside the picture)
// in the scan order; `corner` receives the first matching candidate's (tx, ty).
bool Search(const PixelImage& image, const CompiledTemplate& compiled, int32_t colour, int xFirst, int xLast,
            int yFirst, int yLast, int order, Point& corner);

// Whether the candidate whose top-left pixel is `corner` matches, the key being its anchor's pixel.
bool MatchesAt(const uint32_t* corner, const CompiledTemplate& compiled);

}  // namespace textmatch
