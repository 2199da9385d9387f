// The template index. Every template that matches at a candidate has its anchor on a pixel of the
// key colour, and its points next to the anchor say how that pixel's surroundings must look: the
// point left of the anchor (background: the pixel there differs from the key; ink: it equals it),
// the run of ink to the right of the anchor and the run of ink below it (each ended by a background
// point, so the picture's run of the key colour there has exactly that length, or ended by no
// point, so it is at least that long). Three numbers per pixel of the area, worked out once per
// search for all templates, pick the few templates whose full check is worth making there.
//
// Only points that every match must meet are used, so no match is ever skipped; the full check of
// each picked template is the one the single search makes.
#include "engine/text_search_index.h"

#include <algorithm>

#include "engine/text_match.h"

namespace {

constexpr int Cap = IndexRunCap;

inline size_t FeatureKey(int differsLeft, int runRight, int runDown) {
    return size_t(differsLeft) * Cap * Cap + size_t(runRight - 1) * Cap + size_t(runDown - 1);
}

enum Cell : uint8_t { Unknown = 0, Background = 1, Ink = 2, Both = 3 };

// What the template's points say about the cells of one line from the anchor on: the anchor's
// run of ink cells, and whether a background point ends it (exact) or nothing does (at least).
struct Run {
    int length = 1;
    bool exact = false;
};

Run RunFrom(const std::vector<uint8_t>& cells, size_t anchor) {
    Run run;
    for (size_t i = anchor + 1; i < cells.size(); ++i) {
        if (cells[i] == Ink) {
            ++run.length;
            continue;
        }
        run.exact = cells[i] == Background;
        break;
    }
    return run;
}

// The run lengths (1 .. Cap) a template's run allows in the picture.
std::pair<int, int> RunRange(const Run& run) {
    const int length = std::min(run.length, Cap);
    return {length, run.exact ? length : Cap};
}

void Index(TextTemplateIndex& index, uint32_t number) {
    const IndexedTemplate& entry = index.templates[number];
    const TextSearchPlan& plan = entry.plan;
    if (!entry.source || entry.source->empty() || !plan.searchable) return;  // never found
    const TextPoint anchor = plan.anchor;
    // The anchor's row and column, one cell left of the anchor onwards; cells numbered by dx and dy.
    std::vector<uint8_t> row(size_t(plan.width) + 1, Unknown), column(size_t(plan.height) + 1, Unknown);
    for (size_t i = 2; i < entry.source->points.size(); ++i) {
        const TextPoint& p = entry.source->points[i];
        const uint8_t cell = p.isInk ? Ink : Background;
        if (p.dy == anchor.dy && p.dx >= anchor.dx - 1 && p.dx <= plan.width) row[size_t(p.dx)] |= cell;
        if (p.dx == anchor.dx && p.dy >= anchor.dy && p.dy <= plan.height) column[size_t(p.dy)] |= cell;
    }
    const uint8_t left = row[size_t(anchor.dx - 1)];
    const int leftFirst = left == Background ? 1 : 0, leftLast = left == Ink ? 0 : 1;
    const auto [rightFirst, rightLast] = RunRange(RunFrom(row, size_t(anchor.dx)));
    const auto [downFirst, downLast] = RunRange(RunFrom(column, size_t(anchor.dy)));
    for (int l = leftFirst; l <= leftLast; ++l)
        for (int r = rightFirst; r <= rightLast; ++r)
            for (int d = downFirst; d <= downLast; ++d)
                index.byFeature[FeatureKey(l, r, d)].push_back({number, anchor.dx - 1, anchor.dy - 1});
}

// The pixels a candidate's anchor can lie on, and what each shows: whether it differs from its
// left neighbour, and its runs of equal pixels to the right and downwards (capped).
struct AnchorFeatures {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<uint16_t> keys;  // row by row

    size_t At(int x, int y) const { return keys[size_t(y - y0) * size_t(width) + size_t(x - x0)]; }
};

AnchorFeatures Features(const PixelImage& image, int x0, int x1, int y0, int y1) {
    AnchorFeatures f;
    f.x0 = x0, f.y0 = y0, f.width = x1 - x0 + 1, f.height = y1 - y0 + 1;
    f.keys.resize(size_t(f.width) * size_t(f.height));
    // Runs are followed Cap pixels past the last anchor pixel (or to the picture's edge), far
    // enough for every run that starts on an anchor pixel to be measured up to the cap.
    const int yEnd = std::min(image.height - 1, y1 + Cap);
    const int xEnd = std::min(image.width - 1, x1 + Cap);
    const size_t columns = size_t(f.width);
    std::vector<uint8_t> down(size_t(yEnd - y0 + 1) * columns, 1);  // the last row's runs are 1
    for (int y = yEnd - 1; y >= y0; --y) {
        const uint32_t* here = image.row(y) + x0;
        const uint32_t* next = image.row(y + 1) + x0;
        uint8_t* runs = down.data() + size_t(y - y0) * columns;
        const uint8_t* runsBelow = runs + columns;
        for (size_t i = 0; i < columns; ++i)
            runs[i] = here[i] == next[i] ? uint8_t(std::min(runsBelow[i] + 1, Cap)) : uint8_t(1);
    }
    for (int y = y0; y <= y1; ++y) {
        const uint32_t* row = image.row(y);
        const uint8_t* runsDown = down.data() + size_t(y - y0) * columns;
        uint16_t* keys = f.keys.data() + size_t(y - y0) * columns;
        int right = 1;  // at xEnd
        for (int x = xEnd; x >= x0; --x) {
            if (x < xEnd) right = row[x] == row[x + 1] ? std::min(right + 1, Cap) : 1;
            if (x > x1) continue;
            const int differsLeft = x == 0 || row[x - 1] != row[x];
            keys[x - x0] = uint16_t(FeatureKey(differsLeft, right, runsDown[x - x0]));
        }
    }
    return f;
}

struct Bounds {
    int xFirst = 0, xLast = -1, yFirst = 0, yLast = -1;  // of the template's top-left corner
};

// The candidate bounds of FindTemplateInPicture.
Bounds CandidateBounds(const PixelImage& image, const TextSearchPlan& plan, Rect area) {
    int64_t xFirst = 1, yFirst = 1;
    int64_t xLast = int64_t(image.width) - plan.width - 2, yLast = int64_t(image.height) - plan.height - 2;
    if (area.w != 0 && area.h != 0) {
        xFirst = std::max<int64_t>(xFirst, area.x);
        yFirst = std::max<int64_t>(yFirst, area.y);
        xLast = std::min<int64_t>(xLast, int64_t(area.x) + area.w - plan.width - 2);
        yLast = std::min<int64_t>(yLast, int64_t(area.y) + area.h - plan.height - 2);
    }
    if (xFirst > xLast || yFirst > yLast) return {};
    return {int(xFirst), int(xLast), int(yFirst), int(yLast)};
}

}  // namespace

TextTemplateIndex IndexTextTemplates(const std::vector<const TextTemplate*>& templates) {
    TextTemplateIndex index;
    index.templates.resize(templates.size());
    for (size_t i = 0; i < templates.size(); ++i) {
        IndexedTemplate& entry = index.templates[i];
        entry.source = templates[i];
        if (!entry.source || entry.source->empty()) continue;
        if (textmatch::PlanFits(*entry.source)) {
            entry.plan = entry.source->plan;
        } else {
            TextTemplate planned;
            planned.points = entry.source->points;
            PlanTextSearch(planned);
            entry.plan = planned.plan;
        }
        Index(index, uint32_t(i));
    }
    return index;
}

std::vector<size_t> FindIndexedTemplates(const PixelImage& image, const TextTemplateIndex& index, Rect area,
                                         bool firstOnly) {
    std::vector<size_t> found;
    if (image.empty() || index.templates.empty()) return found;
    // Every anchor pixel of every candidate lies inside the area, one pixel in from the left and top
    // of the picture and three from its right and bottom.
    // Worked out in 64 bits: an area at the ends of the 32-bit range must not wrap around.
    int64_t x0 = 1, y0 = 1, x1 = int64_t(image.width) - 3, y1 = int64_t(image.height) - 3;
    if (area.w != 0 && area.h != 0) {
        x0 = std::max<int64_t>(x0, area.x);
        y0 = std::max<int64_t>(y0, area.y);
        x1 = std::min<int64_t>(x1, int64_t(area.x) + area.w - 3);
        y1 = std::min<int64_t>(y1, int64_t(area.y) + area.h - 3);
    }
    if (x0 > x1 || y0 > y1) return found;
    const AnchorFeatures features = Features(image, int(x0), int(x1), int(y0), int(y1));

    const size_t count = index.templates.size();
    std::vector<Bounds> bounds(count);
    std::vector<uint8_t> prepared(count, 0), matched(count, 0);
    // Only the few templates that reach a full check are laid over the picture.
    std::vector<int32_t> compiledAt(count, -1);
    std::vector<textmatch::CompiledTemplate> compiled;
    size_t best = count;  // firstOnly: the lowest number found so far
    for (int y = int(y0); y <= int(y1); ++y) {
        for (int x = int(x0); x <= int(x1); ++x) {
            for (const IndexEntry& listed : index.byFeature[features.At(x, y)]) {
                const uint32_t number = listed.number;
                if (number >= best) break;
                if (matched[number]) continue;
                const int tx = x - listed.anchorX, ty = y - listed.anchorY;
                if (!prepared[number]) {
                    prepared[number] = 1;
                    bounds[number] = CandidateBounds(image, index.templates[number].plan, area);
                }
                const Bounds& b = bounds[number];
                if (tx < b.xFirst || tx > b.xLast || ty < b.yFirst || ty > b.yLast) continue;
                if (compiledAt[number] < 0) {
                    const IndexedTemplate& entry = index.templates[number];
                    compiled.emplace_back();
                    if (!textmatch::Compile(*entry.source, entry.plan, image.width, compiled.back())) {
                        compiled.pop_back();
                        continue;
                    }
                    compiledAt[number] = int32_t(compiled.size() - 1);
                }
                if (!textmatch::MatchesAt(image.row(ty) + tx, compiled[size_t(compiledAt[number])])) continue;
                matched[number] = 1;
                if (firstOnly) best = number;
            }
        }
    }
    for (size_t i = 0; i < count; ++i)
        if (matched[i]) found.push_back(i);
    if (firstOnly && found.size() > 1) found.resize(1);
    return found;
}
