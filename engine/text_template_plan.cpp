// Planning a text template's search once, when it is built: the anchor, whether every point lies
// inside the template (so that no check reads outside the picture), and the points to check first.
//
// A candidate matches only when every point matches, so the checks may be made in any order
// without changing a result; the first ones are picked to drop a non-matching candidate as soon as
// possible, and a candidate that passes them is then checked against every point of the template
// in the two-ended order (near the top-left, near the bottom-right, and inwards).
//
// The picks come in pairs, an ink point and the background point nearest to it. On a plain patch
// the background point next to an ink point has the key colour and fails; on texture or foreign
// text an ink point far from the anchor rarely has the anchor's colour. Taking each next ink point
// as far as possible from the ink points already picked spreads the pairs over the whole template.
#include <algorithm>
#include <limits>
#include <vector>

#include "engine/text_match.h"
#include "engine/text_search.h"

namespace {

int64_t SquaredDistance(const TextPoint& a, const TextPoint& b) {
    const int64_t dx = int64_t(a.dx) - b.dx, dy = int64_t(a.dy) - b.dy;
    return dx * dx + dy * dy;
}

bool Inside(const TextPoint& p, int32_t width, int32_t height) {
    return p.dx >= 1 && p.dy >= 1 && p.dx <= width && p.dy <= height;
}

constexpr size_t None = std::numeric_limits<size_t>::max();

// Of the ink points, at most this many (spread evenly over the list) are weighed as the next far
// ink point: a question template has over a thousand, and a sample spreads the picks as well.
constexpr size_t InkSample = 256;
// A template claiming a size far beyond any drawn text gets no grid; its background points are then
// taken in list order after the ink points.
constexpr size_t MaxGridCells = size_t(1) << 22;

// The templates of a bank are planned by the thousand when it loads, so the picks are made without
// walking every point for every pick: the background points are looked up on a grid of the
// template's cells, nearest first, and the far ink points are weighed from a sample.
struct Picker {
    const std::vector<TextPoint>& points;
    TextSearchPlan& plan;
    size_t count = 0;
    // The lowest-numbered background point not yet picked on each cell, or None.
    std::vector<size_t> background;
    // The ink points weighed, with each one's squared distance to the nearest picked ink point
    // (-1 once picked itself).
    std::vector<size_t> ink;
    std::vector<int64_t> inkDistance;

    Picker(const std::vector<TextPoint>& pointList, TextSearchPlan& target) : points(pointList), plan(target) {
        const size_t cells = size_t(plan.width) * size_t(plan.height);
        if (cells <= MaxGridCells) background.assign(cells, None);
        size_t inkCount = 0;
        for (size_t k = points.size(); k-- > 2;) {
            if (points[k].isInk) {
                ++inkCount;
                continue;
            }
            if (!background.empty()) background[Cell(points[k].dx, points[k].dy)] = k;
        }
        const size_t stride = std::max<size_t>(1, (inkCount + InkSample - 1) / InkSample);
        size_t seen = 0;
        for (size_t k = 2; k < points.size(); ++k)
            if (points[k].isInk && k != plan.anchorIndex && seen++ % stride == 0) {
                ink.push_back(k);
                inkDistance.push_back(SquaredDistance(points[k], plan.anchor));
            }
    }

    size_t Cell(int32_t dx, int32_t dy) const { return size_t(dy - 1) * size_t(plan.width) + size_t(dx - 1); }
    bool Full() const { return count == TextSearchPlan::FirstChecks; }

    void Take(size_t i) {
        plan.firstIndex[count] = i;
        plan.first[count++] = points[i];
    }

    void PickBackground(size_t i) {
        background[Cell(points[i].dx, points[i].dy)] = None;
        Take(i);
    }

    // Picks ink point number `slot` of the sample; each other one's distance now counts from it too.
    void PickInk(size_t slot) {
        inkDistance[slot] = -1;
        const TextPoint& picked = points[ink[slot]];
        for (size_t j = 0; j < ink.size(); ++j)
            if (inkDistance[j] > 0) inkDistance[j] = std::min(inkDistance[j], SquaredDistance(points[ink[j]], picked));
        Take(ink[slot]);
    }

    // The unpicked background point nearest to `to` (on equal distance the lowest-numbered), or None:
    // rings of cells around it, until no cell further out can be nearer.
    size_t NearestBackground(const TextPoint& to) const {
        size_t best = None;
        if (background.empty()) return best;
        int64_t bestDistance = std::numeric_limits<int64_t>::max();
        const int32_t reach = std::max(plan.width, plan.height);
        for (int32_t r = 0; r <= reach && int64_t(r) * r <= bestDistance; ++r)
            for (int32_t dy = to.dy - r; dy <= to.dy + r; ++dy) {
                if (dy < 1 || dy > plan.height) continue;
                const bool edgeRow = dy == to.dy - r || dy == to.dy + r;
                for (int32_t dx = to.dx - r; dx <= to.dx + r; dx += (edgeRow || r == 0) ? 1 : 2 * r) {
                    if (dx < 1 || dx > plan.width) continue;
                    const size_t k = background[Cell(dx, dy)];
                    if (k == None) continue;
                    const int64_t d = SquaredDistance(points[k], to);
                    if (d < bestDistance || (d == bestDistance && k < best)) best = k, bestDistance = d;
                }
            }
        return best;
    }

    // The sampled ink point farthest from every picked ink point (on equal distance the first), or None.
    size_t FarthestInk() const {
        size_t best = None;
        int64_t bestDistance = -1;
        for (size_t j = 0; j < ink.size(); ++j)
            if (inkDistance[j] > bestDistance) best = j, bestDistance = inkDistance[j];
        return best;
    }
};

void PickFirstChecks(const std::vector<TextPoint>& points, TextSearchPlan& plan) {
    Picker picker(points, plan);
    size_t background = picker.NearestBackground(plan.anchor);
    if (background != None) picker.PickBackground(background);
    while (!picker.Full()) {
        const size_t slot = picker.FarthestInk();
        if (slot == None) break;
        const TextPoint& ink = points[picker.ink[slot]];
        picker.PickInk(slot);
        background = picker.NearestBackground(ink);
        if (background != None && !picker.Full()) picker.PickBackground(background);
    }
    // Few ink points: the remaining points in list order.
    if (!picker.Full()) {
        std::vector<bool> picked(points.size(), false);
        picked[plan.anchorIndex] = true;
        for (size_t c = 0; c < picker.count; ++c) picked[plan.firstIndex[c]] = true;
        for (size_t k = 2; k < points.size() && !picker.Full(); ++k)
            if (!picked[k]) picker.Take(k);
    }
    // Fewer points than checks: the anchor, which always has the key colour.
    while (!picker.Full()) {
        plan.firstIndex[picker.count] = plan.anchorIndex;
        plan.first[picker.count++] = {plan.anchor.dx, plan.anchor.dy, 1};
    }
}

}  // namespace

void PlanTextSearch(TextTemplate& tmpl) {
    TextSearchPlan& plan = tmpl.plan;
    plan = {};
    if (tmpl.empty()) return;
    const std::vector<TextPoint>& points = tmpl.points;
    plan.pointCount = points.size();
    plan.width = tmpl.width();
    plan.height = tmpl.height();
    size_t anchor = None;
    for (size_t i = 2; i < points.size(); ++i) {
        if (!Inside(points[i], plan.width, plan.height)) return;
        if (anchor == None && points[i].isInk) anchor = i;
    }
    if (anchor == None) return;
    plan.searchable = true;
    plan.anchorIndex = anchor;
    plan.anchor = points[anchor];
    PickFirstChecks(points, plan);
}

// Whether the template's plan was made for its present points: its size, count, anchor and first
// checks. (A point moved elsewhere is caught by the full check, which tests every point.)
bool textmatch::PlanFits(const TextTemplate& tmpl) {
    const TextSearchPlan& plan = tmpl.plan;
    if (plan.pointCount != tmpl.points.size() || plan.width != tmpl.width() || plan.height != tmpl.height())
        return false;
    if (!plan.searchable) return false;  // rare (a broken template): worked out again each time
    if (!(tmpl.points[plan.anchorIndex] == plan.anchor)) return false;
    for (size_t k = 0; k < TextSearchPlan::FirstChecks; ++k) {
        const size_t i = plan.firstIndex[k];
        const bool padding = i == plan.anchorIndex;  // padded checks hold the anchor as ink
        if (i >= tmpl.points.size() || (!padding && !(tmpl.points[i] == plan.first[k]))) return false;
    }
    return true;
}
