// Many text templates searched in the same area of one picture at once (the quiz: hundreds of
// stored questions looked for in the question area). Searching them one by one costs as many
// passes over the area as there are templates; the index instead sorts the templates by what a
// picture must show around their anchor, so that one pass over the area reaches, at each pixel,
// only the few templates that could start there.
//
// The answers are exactly those of FindTemplateInPicture with the automatic colour.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/text_search.h"

// Runs of the anchor's colour are measured up to this length; a longer run counts as this long.
inline constexpr int IndexRunCap = 16;

struct IndexedTemplate {
    const TextTemplate* source = nullptr;
    TextSearchPlan plan;  // the template's plan, or a fresh one when it no longer fits
};

// A template as its index lists it: its number and where its anchor lies from its top-left
// corner (kept beside the number, so that a pass over a list reads nothing else).
struct IndexEntry {
    uint32_t number = 0;
    int32_t anchorX = 0, anchorY = 0;
};

struct TextTemplateIndex {
    std::vector<IndexedTemplate> templates;  // in the order given; number i is templates[i]
    // By what the picture shows at a candidate's anchor pixel: the templates that could match
    // there, by ascending number.
    std::array<std::vector<IndexEntry>, 2 * IndexRunCap * IndexRunCap> byFeature;
};

// Indexes `templates` in this order. They must stay alive and unchanged while the index is used.
// Empty templates and templates that cannot be searched are kept (for their number) but never found.
TextTemplateIndex IndexTextTemplates(const std::vector<const TextTemplate*>& templates);

// The numbers (ascending) of the indexed templates that FindTemplateInPicture(image, template,
// -1, area, ...) finds; firstOnly: only the lowest such number.
std::vector<size_t> FindIndexedTemplates(const PixelImage& image, const TextTemplateIndex& index, Rect area,
                                         bool firstOnly);
