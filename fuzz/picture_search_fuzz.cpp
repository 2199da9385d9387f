// The picture search on pictures, templates and areas the fuzzer chooses: its answer must be the
// one of a plain scan over every anchor position (rows top to bottom, each left to right, every
// segment pixel within the tolerance), and a miss is false with the point (0, 0).
#include <algorithm>
#include <cstdlib>

#include "engine/pictures.h"
#include "fuzz_support.h"

namespace {

bool Within(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {16, 8, 0})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// The template's top-left box corner in the picture at which every segment pixel matches, first in
// scan order.
bool PlainScan(const PixelImage& image, const PictureTemplate& t, Point& corner) {
    if (t.box.w > image.width || t.box.h > image.height) return false;
    const int tolerance = std::clamp(t.tolerance, 0, 255);
    for (int y = 0; y + t.box.h <= image.height; ++y)
        for (int x = 0; x + t.box.w <= image.width; ++x) {
            bool all = true;
            for (const PictureSegment& s : t.segments)
                for (int i = 0; all && i < s.length; ++i) {
                    const int bx = t.alongRows ? s.first + i - 1 : s.line - 1;
                    const int by = t.alongRows ? s.line - 1 : s.first + i - 1;
                    const uint32_t colour = t.picture.at(t.box.x + bx, t.box.y + by);
                    if (colour != t.transparent && !Within(image.at(x + bx, y + by), colour, tolerance)) all = false;
                }
            if (all) {
                corner = {x, y};
                return true;
            }
        }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    const PixelImage image = fuzz::Picture(data, 48);
    PixelImage picture;
    if (data.ConsumeBool()) {
        picture = fuzz::Picture(data, 12);
    } else {  // a piece of the image, so that there is something to find
        const int x = data.ConsumeIntegralInRange(0, image.width - 1), y = data.ConsumeIntegralInRange(0, image.height - 1);
        const int w = data.ConsumeIntegralInRange(1, std::min(12, image.width - x));
        const int h = data.ConsumeIntegralInRange(1, std::min(12, image.height - y));
        picture.resize(w, h);
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) picture.at(px, py) = image.at(x + px, y + py);
    }
    const uint32_t transparent = data.ConsumeBool() ? 0 : data.ConsumeIntegral<uint32_t>() & 0xFFFFFF;
    const int level = data.ConsumeIntegralInRange(-2, 12);
    const PictureTemplate t = MakePictureTemplate(picture, transparent, level);
    const Rect area = fuzz::Area(data, image);

    Point at{1, 1};
    const bool found = FindPictureInImage(image, t, area, at);
    if (!t.valid()) {
        FUZZ_CHECK(!found);
        FUZZ_CHECK(at == Point{});
        return 0;
    }
    Point corner;
    bool expected = PlainScan(image, t, corner);
    // The centre, one pixel left of and above, in the area's coordinates; a place client
    // coordinates cannot name is no answer.
    const int64_t x = int64_t(area.x) + corner.x - 1 + t.centre.x, y = int64_t(area.y) + corner.y - 1 + t.centre.y;
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) expected = false;
    FUZZ_CHECK(found == expected);
    FUZZ_CHECK(at == (found ? Point{int32_t(x), int32_t(y)} : Point{}));
    return 0;
}
