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

struct Picker {
    const std::vector<TextPoint>& points;
    TextSearchPlan& plan;
    std::vector<bool> picked;
    std::vector<int64_t> inkDistance;  // each ink point's distance to the nearest picked ink point
    size_t count = 0;

    bool Full() const { return count == TextSearchPlan::FirstChecks; }

    void Pick(size_t i) {
        picked[i] = true;
        plan.firstIndex[count] = i;
        plan.first[count++] = points[i];
        if (!points[i].isInk) return;
        for (size_t k = 2; k < points.size(); ++k)
            if (points[k].isInk) inkDistance[k] = std::min(inkDistance[k], SquaredDistance(points[k], points[i]));
    }

    size_t NearestBackground(const TextPoint& to) const {
        size_t best = None;
        int64_t bestDistance = std::numeric_limits<int64_t>::max();
        for (size_t k = 2; k < points.size(); ++k) {
            if (picked[k] || points[k].isInk) continue;
            const int64_t d = SquaredDistance(points[k], to);
            if (d < bestDistance) best = k, bestDistance = d;
            if (d == 1) break;  // a neighbour: nothing but a repeated point lies nearer
        }
        return best;
    }

    size_t FarthestInk() const {
        size_t best = None;
        int64_t bestDistance = -1;
        for (size_t k = 2; k < points.size(); ++k)
            if (!picked[k] && points[k].isInk && inkDistance[k] > bestDistance) best = k, bestDistance = inkDistance[k];
        return best;
    }
};

void PickFirstChecks(const std::vector<TextPoint>& points, TextSearchPlan& plan) {
    const size_t n = points.size();
    Picker picker{points, plan, std::vector<bool>(n, false),
                  std::vector<int64_t>(n, std::numeric_limits<int64_t>::max())};
    picker.picked[plan.anchorIndex] = true;
    for (size_t k = 2; k < n; ++k)
        if (points[k].isInk) picker.inkDistance[k] = SquaredDistance(points[k], plan.anchor);

    size_t background = picker.NearestBackground(plan.anchor);
    if (background != None) picker.Pick(background);
    while (!picker.Full()) {
        const size_t ink = picker.FarthestInk();
        if (ink == None) break;
        picker.Pick(ink);
        background = picker.NearestBackground(points[ink]);
        if (background != None && !picker.Full()) picker.Pick(background);
    }
    // Few ink points: the remaining background points in list order.
    for (size_t k = 2; k < n && !picker.Full(); ++k)
        if (!picker.picked[k]) picker.Pick(k);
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
