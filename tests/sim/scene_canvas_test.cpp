// The kept frame redraws only what changed and only what is asked for; whatever changes between
// scenes, the pixels it gives are those of a whole render of the scene on black. And a picture
// of the game taken earlier still shows the game as it was, however late it is read.
#include <gtest/gtest.h>

#include <random>

#include "engine/capture.h"
#include "game_fixture.h"
#include "sim/scene_canvas.h"

namespace {

PixelImage WholeRender(const sim::Scene& scene, int width, int height) {
    PixelImage frame;
    frame.resize(width, height);
    sim::RenderScene(scene, frame);
    return frame;
}

// A scene of the game's kinds of element: busy and flat boxes, texts of every style and ink,
// the game's pictures, overlapping one another and the frame's edges.
constexpr uint32_t Ground = 0xE08020;

struct SceneMaker {
    std::mt19937 rng{20240613};
    int Between(int low, int high) { return low + int(rng() % unsigned(high - low + 1)); }

    sim::Element Any(int width, int height) {
        static const char* const Texts[] = {"每日循环", "前往", "任务", "银币 1200", "12,34", "确定", "领取奖励", "X"};
        static const char* const Pictures[] = {sim::FlyingBootsPicture, sim::ButtonCornerPicture, sim::TopBarMarkerPicture};
        static const uint32_t Colours[] = {0xF8F8F8, 0x3A6B35, 0xE08020, 0x101010, 0xF0C060, 0x2A1E14};
        const int x = Between(-30, width - 10), y = Between(-20, height - 10);
        switch (rng() % 4) {
            case 0:
                return sim::BoxElement({x, y, Between(1, width / 3), Between(1, height / 3)}, Colours[rng() % 6],
                                       rng() % 2 ? Colours[rng() % 6] : 0);
            case 1:
            case 2:
                // Often in the colour of the ground: the ring the text keeps around its ink shows.
                return sim::TextElement(x, y, Texts[rng() % 8], rng() % 2 ? Ground : Colours[rng() % 6],
                                        {rng() % 4 ? -12 : -14, rng() % 2 == 0, rng() % 3 == 0});
            default: return sim::PictureElement(x, y, Pictures[rng() % 3]);
        }
    }

    // One of the changes a game makes between two pictures.
    sim::Scene Changed(sim::Scene scene, int width, int height) {
        auto& e = scene.elements;
        const size_t at = e.empty() ? 0 : rng() % e.size();
        switch (rng() % 6) {
            case 0: e.insert(e.begin() + long(at), Any(width, height)); break;
            case 1: if (!e.empty()) e.erase(e.begin() + long(at)); break;
            case 2: if (!e.empty()) e[at].area.x += Between(-15, 15); break;
            case 3: if (!e.empty()) e[at].colour ^= 0x408000; break;
            case 4: if (!e.empty() && e[at].kind == sim::Element::Kind::Text) e[at].text += "1"; break;
            default: if (e.size() > 1) std::swap(e[at], e[(at + 1) % e.size()]); break;
        }
        return scene;
    }
};

}  // namespace

TEST(SceneCanvas, EveryAreaAskedForIsAsAWholeRenderWouldDrawIt) {
    const int width = 240, height = 160;
    SceneMaker make;
    sim::Canvas canvas;
    sim::Scene scene;
    scene.elements.push_back(sim::BoxElement({0, 0, width, height}, Ground));
    for (int i = 0; i < 12; ++i) scene.elements.push_back(make.Any(width, height));
    std::vector<std::shared_ptr<const sim::Scene>> taken;
    for (int step = 0; step < 400; ++step) {
        if (step % 3 != 2) scene = make.Changed(scene, width, height);
        taken.push_back(std::make_shared<const sim::Scene>(scene));
        // Mostly the newest picture, now and then one taken earlier, read late.
        const auto& shown = step % 7 == 6 ? taken[size_t(make.Between(0, int(taken.size()) - 1))] : taken.back();
        const Rect area = step % 11 == 0 ? Rect{0, 0, width, height}
                                         : Rect{make.Between(0, width - 1), make.Between(0, height - 1), 0, 0};
        const Rect asked{area.x, area.y, area.w ? area.w : make.Between(1, width - area.x),
                         area.h ? area.h : make.Between(1, height - area.y)};
        PixelImage out;
        out.resize(asked.w + 3, asked.h + 2);
        sim::DrawSceneArea(canvas, shown, width, height, asked, out, {3, 2});
        const PixelImage expected = WholeRender(*shown, width, height);
        int wrong = 0;
        for (int y = 0; y < asked.h; ++y)
            for (int x = 0; x < asked.w; ++x) wrong += out.at(3 + x, 2 + y) != expected.at(asked.x + x, asked.y + y);
        ASSERT_EQ(wrong, 0) << "step " << step << ", area " << asked.x << "," << asked.y << " " << asked.w << "x" << asked.h;
    }
}

TEST(SceneCanvas, APictureOfTheGameShowsItAsItWasWhenTaken) {
    GameOnDesktop g;
    platform::Surface* before = platform::CreateMemorySurface(1000, 600, 32);
    ASSERT_TRUE(platform::RenderWindowInto(before, g.window()));
    const PixelImage closed = g.Frame();
    g.Change([](sim::GameState& s) { s.panelOpen = true; });
    const PixelImage open = g.Frame();
    ASSERT_NE(open.pixels, closed.pixels);

    // Read after the newer picture was drawn: still the closed panel, a part and the whole.
    platform::Surface* part = platform::CopySurfaceArea(before, {200, 50, 400, 300});
    PixelImage partRead, wholeRead;
    ASSERT_TRUE(ReadPixels(part, partRead));
    ASSERT_TRUE(ReadPixels(before, wholeRead));
    platform::ReleaseSurface(part);
    platform::ReleaseSurface(before);
    for (int y = 0; y < 300; y += 3)
        for (int x = 0; x < 400; x += 3) ASSERT_EQ(partRead.at(x, y), closed.at(200 + x, 50 + y) & ColourMask) << x << "," << y;
    ASSERT_EQ(wholeRead.width, 1000);
    for (size_t i = 0; i < wholeRead.pixels.size(); i += 7) ASSERT_EQ(wholeRead.pixels[i], closed.pixels[i] & ColourMask) << i;
}
