// The fast text search against a plain one written from the description of the search: candidate
// bounds, the anchor's colour as the key, the two-ended checking order, scan orders 1 and 2. Random
// small pictures, templates, areas, colours and orders (fixed seed); both must give the same answer
// and the same point every time, on every vector path the processor has. The template index (many
// templates searched at once) must find exactly the templates that the plain search finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/cpu_features.h"
#include "engine/text_search.h"
#include "engine/text_search_index.h"
#include "support/vector_paths.h"

namespace {

// The search one candidate at a time, every point of the list in the two-ended order (the anchor
// included: with the automatic colour it always matches, with a given colour it must have it).
bool PlainFind(const PixelImage& image, const std::vector<TextPoint>& points, int32_t colour, Rect area, int order,
               Point& at) {
    at = {};
    if (points.size() < 3 || image.empty()) return false;
    const int tw = points[1].dx, th = points[1].dy;
    size_t anchor = 0;
    for (size_t i = 2; i < points.size(); ++i) {
        const TextPoint& p = points[i];
        if (p.dx < 1 || p.dy < 1 || p.dx > tw || p.dy > th) return false;  // would read outside the picture
        if (anchor == 0 && p.isInk) anchor = i;
    }
    if (anchor == 0) return false;
    int64_t xFirst = 1, yFirst = 1, xLast = int64_t(image.width) - tw - 2, yLast = int64_t(image.height) - th - 2;
    if (area.w != 0 && area.h != 0) {
        xFirst = std::max<int64_t>(xFirst, area.x);
        yFirst = std::max<int64_t>(yFirst, area.y);
        xLast = std::min<int64_t>(xLast, int64_t(area.x) + area.w - tw - 2);
        yLast = std::min<int64_t>(yLast, int64_t(area.y) + area.h - th - 2);
    }
    const size_t n = points.size();
    for (int64_t step = 0; step <= yLast - yFirst; ++step) {
        const int ty = int(order == 2 ? yLast - step : yFirst + step);
        for (int tx = int(xFirst); tx <= xLast; ++tx) {
            auto pixel = [&](const TextPoint& p) { return image.at(tx + p.dx - 1, ty + p.dy - 1); };
            const uint32_t key = colour == -1 ? pixel(points[anchor]) : (uint32_t(colour) & ColourMask);
            bool all = true;
            for (size_t lo = 2, hi = n - 1; all && lo <= hi; ++lo, --hi) {  // point 3, last, point 4, ...
                all = (pixel(points[lo]) == key) == (points[lo].isInk != 0);
                if (all && hi != lo) all = (pixel(points[hi]) == key) == (points[hi].isInk != 0);
            }
            if (all) {
                at = {tx + points[0].dx + 1, ty + points[0].dy + 1};
                return true;
            }
        }
    }
    return false;
}

enum Mark : uint8_t { Unmarked = 0, Background = 1, Ink = 2 };
enum RunState { AtStart, OutsideInk, InsideInk };

// The builder's steps one by one, each pass over the whole box.
std::vector<TextPoint> PlainBuild(const PixelImage& cut) {
    TextTemplate out;
    if (cut.empty()) return out.points;

    // Step 1: the ink box B.
    int left = cut.width, top = cut.height, right = -1, bottom = -1;
    for (int y = 0; y < cut.height; ++y)
        for (int x = 0; x < cut.width; ++x)
            if (cut.at(x, y) == 0xF80000) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return out.points;
    const int bw = right - left + 1;
    const int bh = bottom - top + 1;
    out.points.push_back({bw / 2, bh / 2, 0});
    out.points.push_back({bw, bh, 0});

    // Step 2: a single ink pixel becomes a 7 x 7 square with the ink cell in front.
    if (bw == 1 && bh == 1) {
        out.points[1] = {7, 7, 0};
        for (int y = 1; y <= 7; ++y)
            for (int x = 1; x <= 7; ++x) out.points.push_back({x, y, 0});
        const size_t centre = 2 + 3 * 7 + 3;  // cell (4, 4)
        out.points[centre].isInk = 1;
        std::swap(out.points[2], out.points[centre]);
        return out.points;
    }

    auto isInk = [&](int bx, int by) { return cut.at(left + bx, top + by) == 0xF80000; };
    std::vector<uint8_t> marks(size_t(bw) * size_t(bh), Unmarked);
    auto mark = [&](int bx, int by) -> uint8_t& { return marks[size_t(by) * size_t(bw) + size_t(bx)]; };

    // Step 3: row pass.
    for (int by = 0; by < bh; ++by) {
        RunState state = AtStart;
        for (int bx = 0; bx < bw; ++bx) {
            if (isInk(bx, by)) {
                if (state == OutsideInk) mark(bx - 1, by) = Background;
                mark(bx, by) = Ink;
                state = InsideInk;
            } else {
                if (state == InsideInk) mark(bx, by) = Background;
                state = OutsideInk;
            }
        }
    }
    // Step 4: column pass.
    for (int bx = 0; bx < bw; ++bx) {
        RunState state = AtStart;
        for (int by = 0; by < bh; ++by) {
            if (isInk(bx, by)) {
                if (state == OutsideInk) mark(bx, by - 1) = Background;
                mark(bx, by) = Ink;
                state = InsideInk;
            } else {
                if (state == InsideInk) mark(bx, by) = Background;
                state = OutsideInk;
            }
        }
    }

    // Step 5: every marked cell in row order, counted from 0 inside B for now.
    int backgroundCount = 0;
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            uint8_t m = mark(bx, by);
            if (m == Unmarked) continue;
            out.points.push_back({bx, by, m == Ink ? 1 : 0});
            if (m == Background) ++backgroundCount;
        }

    // Step 6: too few background points: a ring of points just outside every row's and every
    // column's ink, and the template grows by 2 in each direction.
    int base = 1;
    if (backgroundCount < 5) {
        for (int by = 0; by < bh; ++by) {
            int first = -1, last = -1;
            for (int bx = 0; bx < bw; ++bx)
                if (isInk(bx, by)) {
                    if (first < 0) first = bx;
                    last = bx;
                }
            if (first < 0) continue;
            out.points.push_back({first - 1, by, 0});
            out.points.push_back({last + 1, by, 0});
        }
        for (int bx = 0; bx < bw; ++bx) {
            int first = -1, last = -1;
            for (int by = 0; by < bh; ++by)
                if (isInk(bx, by)) {
                    if (first < 0) first = by;
                    last = by;
                }
            if (first < 0) continue;
            out.points.push_back({bx, first - 1, 0});
            out.points.push_back({bx, last + 1, 0});
        }
        out.points[1] = {bw + 2, bh + 2, 0};
        base = 2;
    }

    // Step 7: rebase so that the template area's top-left corner is (1, 1).
    for (size_t i = 2; i < out.points.size(); ++i) {
        out.points[i].dx += base;
        out.points[i].dy += base;
    }
    return out.points;
}

struct Random {
    std::mt19937 rng{20240611};
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool Chance(int percent) { return Int(1, 100) <= percent; }
};

const uint32_t Palette[] = {0x000000, 0xF8F8F8, 0xF8E000, 0x203048, 0x102840, 0x123456};

// A template from the builder, on a random ink drawing with a one-pixel margin.
TextTemplate BuiltTemplate(Random& r) {
    PixelImage cut;
    cut.resize(r.Int(3, 14), r.Int(3, 11));
    const int density = r.Int(10, 70);
    for (int y = 1; y + 1 < cut.height; ++y)
        for (int x = 1; x + 1 < cut.width; ++x)
            if (r.Chance(density)) cut.at(x, y) = 0xF80000;
    return BuildTextTemplate(cut);
}

// A template assembled by hand: random points, now and then one outside its size or no ink at all.
TextTemplate HandMadeTemplate(Random& r) {
    TextTemplate t;
    const int w = r.Int(1, 9), h = r.Int(1, 7);
    t.points = {{w / 2, h / 2, 0}, {w, h, 0}};
    const int count = r.Int(1, 30), inkPercent = r.Chance(10) ? 0 : r.Int(20, 80);
    for (int i = 0; i < count; ++i) {
        TextPoint p{r.Int(1, w), r.Int(1, h), r.Chance(inkPercent) ? 1 : 0};
        if (r.Chance(2)) p.dx = r.Chance(50) ? 0 : w + 1;
        t.points.push_back(p);
    }
    if (r.Chance(50)) PlanTextSearch(t);
    return t;
}

// A point of a planned template changed afterwards: its colour flipped, moved inside its size, or
// moved outside it. The search must notice that the plan no longer fits, or be unharmed by it.
void EditAfterPlanning(TextTemplate& t, Random& r) {
    if (t.points.size() < 3) return;
    TextPoint& p = t.points[size_t(r.Int(2, int(t.points.size()) - 1))];
    const int how = r.Int(0, 9);
    if (how < 5) p.isInk = p.isInk ? 0 : 1;
    else if (how < 8) p.dx = r.Int(1, t.width());
    else p.dy = t.height() + 1;
}

// The template's points drawn at (x, y): ink in `ink`, background in other colours.
void Plant(PixelImage& picture, const TextTemplate& t, int x, int y, uint32_t ink, Random& r) {
    for (size_t i = 2; i < t.points.size(); ++i) {
        const int px = x + t.points[i].dx - 1, py = y + t.points[i].dy - 1;
        if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
        uint32_t colour = ink;
        while (!t.points[i].isInk && colour == ink) colour = Palette[r.Int(0, int(std::size(Palette)) - 1)];
        picture.at(px, py) = colour;
    }
}

PixelImage RandomPicture(Random& r, int width, int height) {
    PixelImage picture;
    picture.resize(width, height);
    const int colours = r.Int(1, int(std::size(Palette)));
    for (uint32_t& p : picture.pixels) p = Palette[r.Int(0, colours - 1)];
    if (r.Chance(30))  // a plain patch
        for (int y = r.Int(0, height - 1), y1 = r.Int(y, height - 1); y <= y1; ++y)
            for (int x = 0; x < width; ++x) picture.at(x, y) = Palette[3];
    return picture;
}

Rect RandomArea(Random& r, int width, int height) {
    if (r.Chance(40)) return {};
    if (r.Chance(60)) return {r.Int(-3, 2), r.Int(-3, 2), width + r.Int(-3, 3), height + r.Int(-3, 3)};
    return {r.Int(-3, width), r.Int(-3, height), r.Int(0, width + 3), r.Int(0, height + 3)};
}

}  // namespace

TEST(TextSearchEquivalence, FastSearchGivesThePlainSearchsAnswerOnRandomCases) {
    for (VectorPath path : AvailableVectorPaths()) {
        SearchOn searchOn(path);
        Random r;
        int found = 0, cases = 0;
        for (int round = 0; round < 20000; ++round) {
            TextTemplate t = r.Chance(75) ? BuiltTemplate(r) : HandMadeTemplate(r);
            if (t.empty()) continue;
            if (r.Chance(10)) EditAfterPlanning(t, r);
            // Mostly a little larger than the template, now and then smaller or much wider.
            const int width = std::max(1, t.width() + r.Int(-3, r.Chance(20) ? 80 : 20));
            const int height = std::max(1, t.height() + r.Int(-3, 15));
            PixelImage picture = RandomPicture(r, width, height);
            const uint32_t ink = Palette[r.Int(0, int(std::size(Palette)) - 1)];
            // Copies mostly where a match may lie, now and then across the edges.
            const int margin = r.Chance(80) ? 2 : -1;
            for (int copies = r.Int(0, 3); copies > 0; --copies)
                Plant(picture, t, r.Int(margin > 0 ? 1 : -1, std::max(1, width - t.width() - margin)),
                      r.Int(margin > 0 ? 1 : -1, std::max(1, height - t.height() - margin)),
                      r.Chance(80) ? ink : Palette[r.Int(0, 2)], r);
            const Rect area = RandomArea(r, width, height);
            const int order = r.Chance(50) ? 1 : 2;
            const int32_t colour = r.Chance(80) ? -1 : int32_t(r.Chance(50) ? ink : Palette[r.Int(0, 5)]);

            Point expected, at{5, 5};
            const bool shouldFind = PlainFind(picture, t.points, colour, area, order, expected);
            const bool didFind = FindTemplateInPicture(picture, t, colour, area, order, at);
            ASSERT_EQ(didFind, shouldFind) << VectorPathName(path) << " path, round " << round;
            ASSERT_EQ(at, expected) << VectorPathName(path) << " path, round " << round;
            found += shouldFind;
            ++cases;
        }
        // The cases must include plenty of hits, or the comparison proves little.
        EXPECT_GT(found, cases / 8) << VectorPathName(path);
    }
}

// Rows of every width from one candidate to several groups, the template planted at every candidate
// of the row (the last group of a row is moved back to end on the row's last candidate), and a
// near-copy that passes the first checks but not the full check planted earlier in the row.
TEST(TextSearchEquivalence, EveryCandidateOfARowIsFoundOnEveryPath) {
    PixelImage cut;
    cut.resize(9, 6);
    for (int x = 1; x <= 7; ++x) cut.at(x, 1) = 0xF80000;  // a roof
    for (int y = 1; y <= 4; ++y) cut.at(2, y) = cut.at(6, y) = 0xF80000;
    const TextTemplate t = BuildTextTemplate(cut);
    ASSERT_FALSE(t.empty());
    TextPoint spoiled{};
    for (size_t i = 2; i < t.points.size() && !spoiled.isInk; ++i)
        if (t.points[i].isInk && std::find(t.plan.firstIndex.begin(), t.plan.firstIndex.end(), i) ==
                                     t.plan.firstIndex.end())
            spoiled = t.points[i];
    ASSERT_TRUE(spoiled.isInk);
    for (VectorPath path : AvailableVectorPaths()) {
        SearchOn searchOn(path);
        for (int columns = 1; columns <= 40; ++columns) {
            const int width = t.width() + 2 + columns;
            for (int planted = 0; planted <= columns; ++planted) {  // `columns`: not planted
                for (int decoy = 0; decoy < 2; ++decoy) {
                    PixelImage picture;
                    picture.resize(width, t.height() + 4);
                    for (uint32_t& p : picture.pixels) p = 0x203048;
                    const int tx = 1 + planted;
                    if (planted < columns) {
                        Random r;
                        Plant(picture, t, tx, 2, 0xF8E000, r);
                        // The decoy: one ink point that is not among the first checks spoiled, so
                        // that the candidate passes the first checks and fails the full check.
                        if (decoy) picture.at(tx + spoiled.dx - 1, 2 + spoiled.dy - 1) = 0x102840;
                        // And the real one further on in the row, where there is room.
                        if (decoy && tx + t.width() < 1 + columns) Plant(picture, t, tx + t.width(), 2, 0xF8E000, r);
                    }
                    for (int order : {1, 2}) {
                        Point expected, at{5, 5};
                        const bool shouldFind = PlainFind(picture, t.points, -1, {}, order, expected);
                        const bool didFind = FindTemplateInPicture(picture, t, -1, {}, order, at);
                        ASSERT_EQ(didFind, shouldFind) << VectorPathName(path) << " path, " << columns
                                                       << " columns, planted at " << tx << ", decoy " << decoy;
                        ASSERT_EQ(at, expected) << VectorPathName(path) << " path, " << columns << " columns";
                    }
                }
            }
        }
    }
}

// A wide template: ink runs longer than the index measures, to the right of and below the anchor.
TextTemplate LongRunTemplate(Random& r) {
    PixelImage cut;
    cut.resize(r.Int(IndexRunCap - 2, IndexRunCap + 6), r.Int(IndexRunCap - 2, IndexRunCap + 4));
    for (int x = 1; x + 1 < cut.width; ++x) cut.at(x, 1) = 0xF80000;
    for (int y = 1; y + 1 < cut.height; ++y) cut.at(1, y) = 0xF80000;
    for (int y = 2; y + 1 < cut.height; ++y)
        for (int x = 2; x + 1 < cut.width; ++x)
            if (r.Chance(30)) cut.at(x, y) = 0xF80000;
    return BuildTextTemplate(cut);
}

TEST(TextSearchEquivalence, TheIndexFindsExactlyTheTemplatesThePlainSearchFinds) {
    Random r;
    int found = 0, cases = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<TextTemplate> templates(size_t(r.Int(1, 40)));
        for (TextTemplate& t : templates) {
            const int kind = r.Int(1, 100);
            t = kind <= 65 ? BuiltTemplate(r) : kind <= 80 ? HandMadeTemplate(r) : kind <= 90 ? LongRunTemplate(r)
                                                                                              : TextTemplate{};
            if (r.Chance(10)) EditAfterPlanning(t, r);
        }
        int width = 4, height = 4;
        for (const TextTemplate& t : templates) width = std::max(width, t.width()), height = std::max(height, t.height());
        width += r.Int(-2, 60);
        height += r.Int(-2, 20);
        PixelImage picture = RandomPicture(r, width, height);
        if (r.Chance(30))  // long runs of one colour across the picture
            for (int y = r.Int(0, height - 1), x = 0; x < width; ++x) picture.at(x, y) = 0xF8F8F8;
        for (int copies = r.Int(0, 6); copies > 0; --copies) {
            const TextTemplate& t = templates[size_t(r.Int(0, int(templates.size()) - 1))];
            if (t.empty()) continue;
            Plant(picture, t, r.Int(-1, std::max(1, width - t.width() - 2)), r.Int(-1, std::max(1, height - t.height() - 2)),
                  Palette[r.Int(0, int(std::size(Palette)) - 1)], r);
        }
        const Rect area = RandomArea(r, width, height);

        std::vector<const TextTemplate*> pointers;
        for (const TextTemplate& t : templates) pointers.push_back(&t);
        const TextTemplateIndex index = IndexTextTemplates(pointers);
        std::vector<size_t> expected;
        for (size_t i = 0; i < templates.size(); ++i) {
            Point at;
            if (PlainFind(picture, templates[i].points, -1, area, 1, at)) expected.push_back(i);
        }
        ASSERT_EQ(FindIndexedTemplates(picture, index, area, false), expected) << "round " << round;
        const std::vector<size_t> first = FindIndexedTemplates(picture, index, area, true);
        ASSERT_EQ(first, expected.empty() ? expected : std::vector<size_t>{expected[0]}) << "round " << round;
        found += int(expected.size());
        ++cases;
    }
    EXPECT_GT(found, cases);
}

// Areas whose sums leave the 32-bit range: no wrapping into a huge or reversed area.
TEST(TextSearchEquivalence, TheIndexTakesAreasAtTheEndsOfTheRange) {
    Random r;
    const TextTemplate t = BuiltTemplate(r);
    PixelImage picture = RandomPicture(r, 40, 24);
    Plant(picture, t, 5, 5, 0xF8E000, r);
    const TextTemplateIndex index = IndexTextTemplates({&t});
    const Rect areas[] = {{INT32_MIN, INT32_MIN, -1, -1}, {INT32_MIN, 0, INT32_MIN, 24}, {INT32_MAX, INT32_MAX, 1, 1},
                          {INT32_MAX, 0, INT32_MAX, 24}, {-2000000000, -2000000000, INT32_MAX, INT32_MAX},
                          {0, 0, INT32_MIN, INT32_MIN}};
    for (const Rect& area : areas) {
        Point at;
        const bool found = PlainFind(picture, t.points, -1, area, 1, at);
        EXPECT_EQ(FindIndexedTemplates(picture, index, area, false), found ? std::vector<size_t>{0} : std::vector<size_t>{})
            << area.x << "," << area.y << "," << area.w << "," << area.h;
    }
    Point at;
    EXPECT_TRUE(PlainFind(picture, t.points, -1, areas[4], 1, at));  // the wide area holds the text
}

TEST(TextSearchEquivalence, TheBuilderGivesThePlainBuildersPoints) {
    Random r;
    for (int round = 0; round < 3000; ++round) {
        PixelImage cut;
        cut.resize(r.Int(1, 30), r.Int(1, 16));
        const int density = r.Int(0, 70);
        for (uint32_t& p : cut.pixels) p = r.Chance(density) ? 0xF80000 : (r.Chance(5) ? 0xF8F8F8 : 0);
        ASSERT_EQ(BuildTextTemplate(cut).points, PlainBuild(cut)) << "round " << round;
    }
    const PixelImage drawn = [] {
        PixelImage cut;
        cut.resize(40, 14);
        for (int x = 2; x < 38; ++x) cut.at(x, 3) = cut.at(x, 9) = 0xF80000;
        for (int y = 1; y < 13; ++y) cut.at(5, y) = cut.at(30, y) = 0xF80000;
        return cut;
    }();
    EXPECT_EQ(BuildTextTemplate(drawn).points, PlainBuild(drawn));
}
