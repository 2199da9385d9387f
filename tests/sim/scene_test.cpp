/*
 * Checks sim::RenderScene and sim::HitTest on hand-built scenes. Text ink is compared pixel by
 * pixel with a picture drawn by the platform text rasteriser. The rows just outside a text must
 * differ from its ink even on a box of that colour. Hit testing must return the topmost element at
 * a point, and a box without an action there must give null.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "sim/scene.h"

namespace {

// What the bot's own text picture looks like: red where the rasteriser inked.
PixelImage Rasterised(const std::string& text, bool bold) {
    // The face, height -12 and weight match the scene text, so the ink pixels can line up one for
    // one.
    platform::FontSpec font;
    font.face = "宋体";
    font.height = -12;
    font.bold = bold;
    platform::Surface* surface = platform::DrawTextPicture(font, text);
    platform::BitmapBits bits;
    PixelImage picture;
    // A single EXPECT covers creating, reading and converting the surface.
    EXPECT_TRUE(surface && platform::ReadSurfaceBits(surface, bits) && platform::ConvertBitmapBits(bits, picture));
    platform::ReleaseSurface(surface);
    return picture;
}

}  // namespace

TEST(Scene, TextInkIsPixelIdenticalToTheRasteriserOnABusyBackground) {
    for (bool bold : {false, true}) {
        const std::string text = "每日循环20/";
        const uint32_t ink = 0xF8E000;
        sim::Scene scene;
        // Neither of the box's two colours equals the ink, so only ink pixels can match the ink
        // colour.
        scene.elements.push_back(sim::BoxElement({0, 0, 200, 40}, 0x303048, 0x605878));
        scene.elements.push_back(sim::TextElement(30, 10, text, ink, {-12, bold, false}));
        PixelImage frame;
        frame.resize(200, 40);
        sim::RenderScene(scene, frame);
        const PixelImage picture = Rasterised(text, bold);
        int inked = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                // The rasteriser's picture starts 2 before the element's position on both axes, so
                // picture (0, 0) falls at frame (28, 8).
                const int fx = 30 - 2 + x, fy = 10 - 2 + y;
                if (fx < 0 || fy < 0 || fx >= 200 || fy >= 40) continue;
                const bool isInk = picture.at(x, y) == 0xF80000;
                inked += isInk;
                // The frame must hold the ink colour exactly where the picture has ink, and
                // nowhere else within the overlap.
                EXPECT_EQ((frame.at(fx, fy) & ColourMask) == (ink & ColourMask), isInk) << x << "," << y << " bold " << bold;
            }
        // Requiring more than 40 ink pixels keeps an empty or off-frame picture from passing with
        // nothing compared.
        EXPECT_GT(inked, 40);
    }
}

TEST(Scene, BackgroundAroundTheInkNeverHasTheInksColour) {
    // A box of exactly the text's colour: the pixels next to the ink must still differ.
    const uint32_t colour = 0xE08020;
    sim::Scene scene;
    scene.elements.push_back(sim::BoxElement({0, 0, 100, 30}, colour));
    // The text uses the box's own colour, so only the ring kept around the ink can separate them.
    scene.elements.push_back(sim::TextElement(10, 8, "前往", colour));
    PixelImage frame;
    frame.resize(100, 30);
    sim::RenderScene(scene, frame);
    const Rect b = sim::ElementBounds(scene.elements[1]);
    ASSERT_GT(b.w, 0);
    int differing = 0;
    // The loop spans one column beyond each side of the bounds, b.w + 2 columns, on both the row
    // above and the row below. That gives 2 * (b.w + 2) pixels in all.
    for (int x = b.x - 1; x <= b.x + b.w; ++x) {
        differing += (frame.at(x, b.y - 1) & ColourMask) != (colour & ColourMask);
        differing += (frame.at(x, b.y + b.h) & ColourMask) != (colour & ColourMask);
    }
    EXPECT_EQ(differing, 2 * (b.w + 2));
}

TEST(Scene, ClicksReachTheTopmostElementAndPlainBoxesBlockThem) {
    sim::Scene scene;
    // As the checks below read them, the last two arguments are the action and index: 7 and 1
    // here, 8 and 2 for the inner box.
    scene.elements.push_back(sim::BoxElement({0, 0, 100, 100}, 0x101010, 0, 7, 1));
    scene.elements.push_back(sim::BoxElement({10, 10, 30, 30}, 0x202020, 0, 8, 2));
    scene.elements.push_back(sim::BoxElement({60, 60, 30, 30}, 0x303030));  // a panel without action
    // (20, 20) lies in both action boxes, and the later-added one, with action 8, must win.
    const sim::Element* hit = sim::HitTest(scene, {20, 20});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->action, 8);
    EXPECT_EQ(hit->index, 2);
    ASSERT_TRUE(sim::HitTest(scene, {5, 50}));
    EXPECT_EQ(sim::HitTest(scene, {5, 50})->action, 7);
    // The third box has no action, yet it must hide the box beneath it. The result is null, not
    // the box with action 7.
    EXPECT_EQ(sim::HitTest(scene, {70, 70}), nullptr);
    EXPECT_EQ(sim::HitTest(scene, {150, 20}), nullptr);
}
