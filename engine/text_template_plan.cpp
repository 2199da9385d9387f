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

bool Inside(const TextPoint& p, int32_t width, int32_t height) {  // without a branch; width, height >= 1
    return (uint32_t(p.dx - 1) < uint32_t(width)) & (uint32_t(p.dy - 1) < uint32_t(height));
}

constexpr size_t None = std::numeric_limits<size_t>::max();

// Of the ink points, at most this many (spread evenly over the list) are weighed as the next far
// ink point: a question template has over a thousand, and a sample spreads the picks as well.
constexpr size_t InkSample = 64;
// A template claiming a size far beyond any drawn text gets no grid; its background points are then
// taken in list order after the ink points.
constexpr size_t MaxGridCells = size_t(1) << 22;

constexpr uint32_t NoPoint = 0xFFFFFFFFu;

// One walk over the points: whether all lie inside the template, the numbers of the ink points in
// list order, and on a grid of the template's cells the lowest-numbered background point of each
// cell. Ink and background points alternate at random in a template's list, so the walk takes no
// branch on a point's kind or place: every point's number is written, on its own cell for a
// background point inside the template, on a spare cell past the grid for any other.
struct Survey {
    bool inside = true;
    std::vector<uint32_t> ink;
    std::vector<uint32_t> background;  // empty when the template claims too large a size
};

Survey SurveyPoints(const std::vector<TextPoint>& points, int32_t width, int32_t height) {
    Survey survey;
    survey.inside = width >= 1 && height >= 1;
    if (!survey.inside) return survey;
    const size_t cells = size_t(width) * size_t(height);
    const bool grid = cells <= MaxGridCells;
    std::vector<uint32_t> cellOf(grid ? cells + 1 : 1, NoPoint);
    const size_t spare = grid ? cells : 0;
    std::vector<uint32_t> ink(points.size());
    size_t found = 0;
    bool inside = true;
    for (size_t k = points.size(); k-- > 2;) {  // backwards, so the lowest number stays on a cell
        const TextPoint& p = points[k];
        const bool in = Inside(p, width, height);
        const bool isInk = p.isInk != 0;
        inside &= in;
        ink[found] = uint32_t(k);
        found += isInk;
        const size_t cell = size_t(p.dy - 1) * size_t(width) + size_t(p.dx - 1);
        const size_t own = 0 - size_t(grid & in & !isInk);  // all ones: the point's own cell
        cellOf[(cell & own) | (spare & ~own)] = uint32_t(k);
    }
    survey.inside = inside;
    ink.resize(found);
    std::reverse(ink.begin(), ink.end());
    survey.ink = std::move(ink);
    if (grid) {
        cellOf.pop_back();
        survey.background = std::move(cellOf);
    }
    return survey;
}

// The templates of a bank are planned by the thousand when it loads, so the picks are made without
// walking every point for every pick: the background points are looked up on a grid of the
// template's cells, nearest first, and the far ink points are weighed from a sample.
struct Picker {
    const std::vector<TextPoint>& points;
    TextSearchPlan& plan;
    size_t count = 0;
    // The lowest-numbered background point not yet picked on each cell, or NoPoint.
    std::vector<uint32_t> background;
    // The ink points weighed, with each one's squared distance to the nearest picked ink point
    // (-1 once picked itself).
    std::vector<size_t> ink;
    std::vector<int64_t> inkDistance;

    Picker(const std::vector<TextPoint>& pointList, TextSearchPlan& target, Survey& survey)
        : points(pointList), plan(target), background(std::move(survey.background)) {
        const size_t found = survey.ink.size();
        const size_t stride = std::max<size_t>(1, (found + InkSample - 1) / InkSample);
        ink.reserve(found / stride + 1);
        inkDistance.reserve(found / stride + 1);
        for (size_t j = 0; j < found; j += stride) {
            const size_t k = survey.ink[j];
            if (k == plan.anchorIndex) continue;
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
        background[Cell(points[i].dx, points[i].dy)] = NoPoint;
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
                    const uint32_t cell = background[Cell(dx, dy)];
                    if (cell == NoPoint) continue;
                    const size_t k = cell;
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

void PickFirstChecks(const std::vector<TextPoint>& points, TextSearchPlan& plan, Survey& survey) {
    Picker picker(points, plan, survey);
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
    Survey survey = SurveyPoints(points, plan.width, plan.height);
    if (!survey.inside || survey.ink.empty()) return;
    const size_t anchor = survey.ink.front();  // the first ink point
    plan.searchable = true;
    plan.anchorIndex = anchor;
    plan.anchor = points[anchor];
    PickFirstChecks(points, plan, survey);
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
