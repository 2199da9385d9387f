// The digit reading on pictures and areas the fuzzer chooses, with digits planted where it says:
// RecognizeDigit answers the leftmost digit any template finds (on equal x the smaller one) with
// its centre, and ReadNumber, on a game window showing the picture, reads a number of at most
// maxDigits digits; nothing found is -1 / 0 with the point (0, 0).
#include <algorithm>

#include "engine/game_globals.h"
#include "engine/pictures.h"
#include "fuzz_support.h"
#include "platform/sim/sim_desktop.h"

namespace {

constexpr int Width = 64, Height = 24;
PixelImage shown;  // what the game window shows

void Plant(FuzzedDataProvider& data, PixelImage& image, int digit) {
    const TextTemplate& t = DigitTemplates[size_t(digit)];
    const uint32_t ink = data.ConsumeIntegral<uint32_t>() & ColourMask;
    const int x = data.ConsumeIntegralInRange(-2, image.width), y = data.ConsumeIntegralInRange(-2, image.height);
    for (size_t i = 2; i < t.points.size(); ++i) {
        const int px = x + t.points[i].dx - 1, py = y + t.points[i].dy - 1;
        if (px >= 0 && py >= 0 && px < image.width && py < image.height && t.points[i].isInk) image.at(px, py) = ink;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static sim::SimDesktop desktop;
    static sim::DesktopScope scope(desktop);
    sim::WindowSpec shape;
    shape.className = "GameWindow";
    shape.title = "game";
    shape.rect = {100, 50, Width, Height};
    const platform::WindowHandle window = desktop.AddWindow(shape);
    desktop.SetPainter(window, [](PixelImage& client) {
        for (int y = 0; y < client.height && y < shown.height; ++y)
            for (int x = 0; x < client.width && x < shown.width; ++x) client.at(x, y) = shown.at(x, y);
    });
    GameWindow.store(window);
    PrepareTemplates();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    PixelImage image;
    image.resize(Width, Height);
    const uint32_t background[2] = {data.ConsumeIntegral<uint32_t>() & ColourMask, data.ConsumeIntegral<uint32_t>() & ColourMask};
    for (uint32_t& p : image.pixels) p = background[data.ConsumeBool() ? 1 : 0];
    const int planted = data.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < planted; ++i) Plant(data, image, data.ConsumeIntegralInRange(0, 9));
    const Rect area = fuzz::Area(data, image);
    const int maxHits = data.ConsumeIntegralInRange(-1, 12);

    SetSnapshot(image);
    Point at{3, 3};
    const int digit = RecognizeDigit(area, at, maxHits);
    // Every digit the search finds, in digit order, up to maxHits of them.
    int expected = -1;
    Point expectedAt;
    int hits = 0;
    for (int d = 0; d <= 9 && hits < maxHits; ++d) {
        Point found;
        if (!FindTemplateInPicture(image, DigitTemplates[size_t(d)], -1, area, TopDown, found)) continue;
        ++hits;
        if (expected < 0 || found.x < expectedAt.x) {
            expected = d;
            expectedAt = found;
        }
    }
    FUZZ_CHECK(digit == expected);
    FUZZ_CHECK(at == expectedAt);

    shown = image;
    const int maxDigits = data.ConsumeIntegralInRange(-1, 12);
    const int number = ReadNumber(area, maxDigits);
    FUZZ_CHECK(number >= 0);
    if (maxDigits == 0 || (maxDigits > 0 && maxDigits < 9)) {
        int64_t limit = 1;
        for (int i = 0; i < (maxDigits == 0 ? 3 : maxDigits); ++i) limit *= 10;
        FUZZ_CHECK(number < limit);
    }
    return 0;
}
