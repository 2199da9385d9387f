/*
 * Keeps one frame per Canvas between calls and repaints only what changed and is asked for.
 * DrawSceneArea marks stale rectangles where a new scene's elements differ from the shown one's,
 * or the whole frame on first use or after a resize. It then repaints on black each stale part
 * that meets the requested area, keeps the rest for later calls, and copies the area out.
 */
#include "sim/scene_canvas.h"

#include <algorithm>

namespace sim {
namespace {

// Past this many stale parts they are kept as the one rectangle around them all.
constexpr size_t MaxStaleParts = 32;

Rect Intersection(const Rect& a, const Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

bool Covers(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// A part inside one kept rectangle adds nothing. Past 32 parts, all of them collapse into their
// bounding box, which redraws more pixels but never fewer.
void MarkStale(Canvas& canvas, Rect part) {
    part = Intersection(part, {0, 0, canvas.frame.width, canvas.frame.height});
    if (part.w == 0) return;
    for (const Rect& r : canvas.stale)
        if (Covers(r, part)) return;
    canvas.stale.push_back(part);
    if (canvas.stale.size() <= MaxStaleParts) return;
    Rect around = canvas.stale.front();
    for (const Rect& r : canvas.stale) {
        const int x1 = std::max(around.x + around.w, r.x + r.w), y1 = std::max(around.y + around.h, r.y + r.h);
        around.x = std::min(around.x, r.x);
        around.y = std::min(around.y, r.y);
        around.w = x1 - around.x;
        around.h = y1 - around.y;
    }
    canvas.stale.assign(1, around);
}

// A pixel changes only if the elements drawn over it, in their order, change. With the same
// first and last elements left out, what remains differs: where both have the same number of
// elements, pair by pair, else all of it.
void MarkDifferences(Canvas& canvas, const Scene& before, const Scene& after) {
    const std::vector<Element>& a = before.elements;
    const std::vector<Element>& b = after.elements;
    const size_t shorter = std::min(a.size(), b.size());
    size_t first = 0;
    while (first < shorter && DrawsAlike(a[first], b[first])) ++first;
    size_t last = 0;
    while (last < shorter - first && DrawsAlike(a[a.size() - 1 - last], b[b.size() - 1 - last])) ++last;
    const size_t aEnd = a.size() - last, bEnd = b.size() - last;
    if (aEnd - first == bEnd - first) {
        for (size_t i = first; i < aEnd; ++i)
            if (!DrawsAlike(a[i], b[i])) {
                // Both areas are marked, because the old element's pixels must go and the new
                // one's must appear.
                MarkStale(canvas, DrawnArea(a[i]));
                MarkStale(canvas, DrawnArea(b[i]));
            }
        return;
    }
    for (size_t i = first; i < aEnd; ++i) MarkStale(canvas, DrawnArea(a[i]));
    for (size_t i = first; i < bEnd; ++i) MarkStale(canvas, DrawnArea(b[i]));
}

// What is left of `r` outside `cut`: up to four rectangles.
void Subtract(const Rect& r, const Rect& cut, std::vector<Rect>& out) {
    const Rect both = Intersection(r, cut);
    if (both.w == 0) {
        out.push_back(r);
        return;
    }
    // Example: r {0,0,10,10} less {3,3,4,4} gives full-width bands {0,0,10,3} and {0,7,10,3}, plus
    // side pieces {0,3,3,4} and {7,3,3,4}.
    if (both.y > r.y) out.push_back({r.x, r.y, r.w, both.y - r.y});
    if (both.y + both.h < r.y + r.h) out.push_back({r.x, both.y + both.h, r.w, r.y + r.h - both.y - both.h});
    if (both.x > r.x) out.push_back({r.x, both.y, both.x - r.x, both.h});
    if (both.x + both.w < r.x + r.w) out.push_back({both.x + both.w, both.y, r.x + r.w - both.x - both.w, both.h});
}

}  // namespace

void DrawSceneArea(Canvas& canvas, const std::shared_ptr<const Scene>& scene, int width, int height, const Rect& area,
                   PixelImage& out, Point at) {
    if (canvas.frame.width != width || canvas.frame.height != height) {
        canvas.frame.resize(width, height);
        // Forgetting the scene makes the next step mark the whole resized frame stale.
        canvas.scene.reset();
    }
    // Scenes compare by pointer. The same one marks nothing, while a new copy is compared element
    // by element and marks only where its elements differ.
    if (canvas.scene != scene) {
        if (canvas.scene) MarkDifferences(canvas, *canvas.scene, *scene);
        else canvas.stale.assign(1, {0, 0, width, height});
        canvas.scene = scene;
    }
    std::vector<Rect> stillStale;
    for (const Rect& r : canvas.stale) {
        const Rect redraw = Intersection(r, area);
        if (redraw.w == 0) {
            stillStale.push_back(r);
            continue;
        }
        for (int y = redraw.y; y < redraw.y + redraw.h; ++y)
            std::fill(canvas.frame.row(y) + redraw.x, canvas.frame.row(y) + redraw.x + redraw.w, 0u);
        RenderSceneArea(*scene, canvas.frame, redraw);
        // Only the piece of r outside the area stays stale, for a later call.
        Subtract(r, area, stillStale);
    }
    canvas.stale = std::move(stillStale);
    for (int y = 0; y < area.h; ++y)
        std::copy(canvas.frame.row(area.y + y) + area.x, canvas.frame.row(area.y + y) + area.x + area.w, out.row(at.y + y) + at.x);
}

}  // namespace sim
