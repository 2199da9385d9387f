// The text search on pictures, templates and areas the fuzzer chooses. Templates come from the
// builder (a drawing of any ink), from texts drawn by the rasteriser, or are put together by hand.
// The answer must be the one of a plain walk over the candidates in the scan order (every ink
// point the anchor's colour, every background point another), the index that searches many
// templates at once must agree with the search one by one, and a miss is false with (0, 0).
#include <algorithm>

#include "engine/text_search.h"
#include "engine/text_search_index.h"
#include "fuzz_support.h"
#include "platform/sim/sim_desktop.h"

namespace {

std::vector<TextTemplate> drawn;  // texts drawn once at start

constexpr uint32_t Ink = 0xF80000;

TextTemplate Template(FuzzedDataProvider& data) {
    switch (data.ConsumeIntegralInRange(0, 2)) {
        case 0:
            return drawn[data.ConsumeIntegralInRange<size_t>(0, drawn.size() - 1)];
        case 1: {  // the builder on a drawing: ink wherever the fuzzer puts it
            PixelImage cut;
            cut.resize(data.ConsumeIntegralInRange(1, 12), data.ConsumeIntegralInRange(1, 12));
            for (uint32_t& p : cut.pixels) p = data.ConsumeIntegralInRange(0, 3) == 0 ? Ink : 0;
            return BuildTextTemplate(cut);
        }
        default: {  // by hand, without a plan: sizes and points need not agree
            TextTemplate t;
            t.points.push_back({data.ConsumeIntegralInRange(-2, 8), data.ConsumeIntegralInRange(-2, 8), 0});
            t.points.push_back({data.ConsumeIntegralInRange(-2, 14), data.ConsumeIntegralInRange(-2, 14), 0});
            const int count = data.ConsumeIntegralInRange(0, 20);
            for (int i = 0; i < count; ++i)
                t.points.push_back({data.ConsumeIntegralInRange(-1, 15), data.ConsumeIntegralInRange(-1, 15),
                                    data.ConsumeIntegralInRange(0, 1)});
            return t;
        }
    }
}

// Paints the template's ink and background points in two colours at a spot of the picture.
void Plant(FuzzedDataProvider& data, PixelImage& image, const TextTemplate& t) {
    const uint32_t ink = data.ConsumeIntegral<uint32_t>() & ColourMask;
    const uint32_t background = data.ConsumeIntegral<uint32_t>() & ColourMask;
    const int x = data.ConsumeIntegralInRange(-2, image.width), y = data.ConsumeIntegralInRange(-2, image.height);
    for (size_t i = 2; i < t.points.size(); ++i) {
        const int px = x + t.points[i].dx - 1, py = y + t.points[i].dy - 1;
        if (px >= 0 && py >= 0 && px < image.width && py < image.height) image.at(px, py) = t.points[i].isInk ? ink : background;
    }
}

// Steps 3 to 9 of the search, candidate by candidate.
bool PlainWalk(const PixelImage& image, const TextTemplate& t, Rect area, int order, Point& at) {
    if (t.empty()) return false;
    const int64_t w = t.width(), h = t.height();
    size_t anchor = 0;
    for (size_t i = 2; i < t.points.size(); ++i) {
        const TextPoint& p = t.points[i];
        if (p.dx < 1 || p.dy < 1 || p.dx > w || p.dy > h) return false;  // a point outside the template
        if (p.isInk && anchor == 0) anchor = i;
    }
    if (anchor == 0) return false;
    int64_t xFirst = 1, yFirst = 1, xLast = int64_t(image.width) - w - 2, yLast = int64_t(image.height) - h - 2;
    if (area.w != 0 && area.h != 0) {
        xFirst = std::max<int64_t>(xFirst, area.x);
        yFirst = std::max<int64_t>(yFirst, area.y);
        xLast = std::min<int64_t>(xLast, int64_t(area.x) + area.w - w - 2);
        yLast = std::min<int64_t>(yLast, int64_t(area.y) + area.h - h - 2);
    }
    if (xFirst > xLast || yFirst > yLast) return false;
    for (int64_t row = 0; row <= yLast - yFirst; ++row) {
        const int64_t ty = order == BottomUp ? yLast - row : yFirst + row;
        for (int64_t tx = xFirst; tx <= xLast; ++tx) {
            auto pixel = [&](const TextPoint& p) { return image.at(int32_t(tx + p.dx - 1), int32_t(ty + p.dy - 1)); };
            const uint32_t key = pixel(t.points[anchor]);
            bool all = true;
            for (size_t i = 2; all && i < t.points.size(); ++i)
                all = (pixel(t.points[i]) == key) == (t.points[i].isInk != 0);
            if (all) {
                at = {int32_t(tx + t.centre().x + 1), int32_t(ty + t.centre().y + 1)};
                return true;
            }
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static sim::SimDesktop desktop;
    static sim::DesktopScope scope(desktop);
    for (const char* text : {"0", "1", "7", "确定", "任务", "20/"}) drawn.push_back(MakeTextTemplate(text));
    drawn.push_back(MakeTextTemplate("确定", GameFontFace, GameFontHeight, true, false, true));
    drawn.push_back(MakeTextTemplate("i", GameFontFace, -14));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    PixelImage image = fuzz::Picture(data, 40);
    std::vector<TextTemplate> templates(size_t(data.ConsumeIntegralInRange(1, 3)));
    for (TextTemplate& t : templates) {
        t = Template(data);
        if (data.ConsumeBool()) Plant(data, image, t);
    }
    if (data.ConsumeIntegralInRange(0, 7) == 0) BinarizeImage(image, image, data.ConsumeIntegralInRange(-1, 256));
    const Rect area = fuzz::Area(data, image);

    std::vector<size_t> expectedNumbers;
    for (size_t i = 0; i < templates.size(); ++i)
        for (int order : {TopDown, BottomUp}) {
            Point at{7, 7};
            const bool found = FindTemplateInPicture(image, templates[i], -1, area, order, at);
            Point expected;
            FUZZ_CHECK(found == PlainWalk(image, templates[i], area, order, expected));
            FUZZ_CHECK(at == expected);
            if (found && order == TopDown) expectedNumbers.push_back(i);
        }

    std::vector<const TextTemplate*> list;
    for (const TextTemplate& t : templates) list.push_back(&t);
    const TextTemplateIndex index = IndexTextTemplates(list);
    FUZZ_CHECK(FindIndexedTemplates(image, index, area, false) == expectedNumbers);
    const std::vector<size_t> first = FindIndexedTemplates(image, index, area, true);
    FUZZ_CHECK(first.size() == std::min<size_t>(1, expectedNumbers.size()));
    if (!first.empty()) FUZZ_CHECK(first[0] == expectedNumbers[0]);
    return 0;
}
