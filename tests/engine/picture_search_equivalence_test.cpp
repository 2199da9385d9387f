// The fast picture search against a plain one written from the description of FindPicture: every
// anchor position of every row, top to bottom and left to right, every non-transparent pixel of
// every segment within the tolerance per channel. Random small pictures and templates (fixed seed),
// copies planted with small colour changes; both must give the same answer and point every time,
// on every vector path the processor has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "engine/cpu_features.h"
#include "engine/pictures.h"
#include "support/vector_paths.h"

namespace {

bool WithinPlain(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {16, 8, 0})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

bool PlainFindPicture(const PixelImage& image, const PictureTemplate& t, Rect area, Point& at) {
    at = {};
    if (!t.valid() || t.box.w > image.width || t.box.h > image.height) return false;
    const Point a = t.anchor();
    for (int top = 0; top + t.box.h <= image.height; ++top)
        for (int left = 0; left + t.box.w <= image.width; ++left) {
            bool all = true;
            for (const PictureSegment& s : t.segments)
                for (int i = 0; all && i < s.length; ++i) {
                    const int bx = t.alongRows ? s.first + i : s.line;  // from 1 inside the box
                    const int by = t.alongRows ? s.line : s.first + i;
                    const uint32_t colour = t.picture.at(t.box.x + bx - 1, t.box.y + by - 1);
                    if (colour == t.transparent) continue;
                    all = WithinPlain(image.at(left + bx - 1, top + by - 1), colour, t.tolerance);
                }
            if (all) {
                const int px = left + a.x - 1, py = top + a.y - 1;
                at = {area.x + px - a.x + t.centre.x, area.y + py - a.y + t.centre.y};
                return true;
            }
        }
    return false;
}

struct Random {
    std::mt19937 rng{4300};
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool Chance(int percent) { return Int(1, 100) <= percent; }
};

const uint32_t Palette[] = {0x000000, 0xF8E000, 0xF8F8F8, 0x203048, 0x3080C0, 0xC04020};

uint32_t Nudged(uint32_t colour, Random& r, int steps) {  // each channel moved by up to `steps` five-bit steps
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const int channel = std::clamp(int((colour >> shift) & 0xFF) + 8 * r.Int(-steps, steps), 0, 0xF8);
        out |= uint32_t(channel) << shift;
    }
    return out;
}

PixelImage RandomTemplatePicture(Random& r) {
    PixelImage picture;
    picture.resize(r.Int(1, 22), r.Int(1, 9));
    const int transparentPercent = r.Int(0, 50);
    for (uint32_t& p : picture.pixels)
        p = r.Chance(transparentPercent) ? 0 : Palette[r.Int(1, int(std::size(Palette)) - 1)];
    return picture;
}

}  // namespace

TEST(PictureSearchEquivalence, FastSearchGivesThePlainSearchsAnswerOnRandomCases) {
    for (VectorPath path : AvailableVectorPaths()) {
        SearchOn searchOn(path);
        Random r;
        int found = 0, cases = 0;
        for (int round = 0; round < 6000; ++round) {
            const PictureTemplate t = MakePictureTemplate(RandomTemplatePicture(r), 0, r.Int(-1, 2));
            if (!t.valid()) continue;
            PixelImage picture;
            picture.resize(std::max(1, t.box.w + r.Int(-2, r.Chance(20) ? 70 : 20)),
                           std::max(1, t.box.h + r.Int(-2, 8)));
            const int colours = r.Int(1, int(std::size(Palette)));
            for (uint32_t& p : picture.pixels) p = Nudged(Palette[r.Int(0, colours - 1)], r, 2);
            // Copies mostly whole, now and then across the edges; mostly within the tolerance.
            for (int copies = r.Int(0, 3); copies > 0; --copies) {
                const bool whole = r.Chance(80);
                const int x0 = whole ? r.Int(0, std::max(0, picture.width - t.box.w)) : r.Int(-2, picture.width - 1);
                const int y0 = whole ? r.Int(0, std::max(0, picture.height - t.box.h)) : r.Int(-2, picture.height - 1);
                const int steps = r.Chance(70) ? 1 : 2;
                for (int y = 0; y < t.box.h; ++y)
                    for (int x = 0; x < t.box.w; ++x) {
                        const uint32_t colour = t.picture.at(t.box.x + x, t.box.y + y);
                        if (colour == t.transparent || x0 + x < 0 || y0 + y < 0 || x0 + x >= picture.width ||
                            y0 + y >= picture.height)
                            continue;
                        picture.at(x0 + x, y0 + y) = Nudged(colour, r, steps);
                    }
            }
            const Rect area{r.Int(0, 50), r.Int(0, 50), picture.width, picture.height};
            Point expected, at{5, 5};
            const bool shouldFind = PlainFindPicture(picture, t, area, expected);
            const bool didFind = FindPictureInImage(picture, t, area, at);
            ASSERT_EQ(didFind, shouldFind) << VectorPathName(path) << " path, round " << round;
            ASSERT_EQ(at, expected) << VectorPathName(path) << " path, round " << round;
            found += shouldFind;
            ++cases;
        }
        EXPECT_GT(found, cases / 8) << VectorPathName(path);
    }
}
