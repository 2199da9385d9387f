#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/activity_log.h"
#include "engine/capture.h"
#include "support/collected_log.h"
#include "support/sim_fixture.h"

using testing_support::OneWindowDesktop;

namespace {

// A client area with a distinct colour at every pixel, so any shift or mix-up shows.
uint32_t PatternAt(int x, int y) { return uint32_t((x * 8) & 0xF8) << 16 | uint32_t((y * 8) & 0xF8) << 8 | 0x40; }

void PaintPattern(OneWindowDesktop& d) {
    d.Paint([](PixelImage& client) {
        for (int y = 0; y < client.height; ++y)
            for (int x = 0; x < client.width; ++x) client.at(x, y) = PatternAt(x, y);
    });
}

}  // namespace

TEST(Capture, EmptyAreaCapturesWholeClientAreaAndWritesItBack) {
    OneWindowDesktop d(200, 120);
    PaintPattern(d);
    for (Rect area : {Rect{5, 7, 0, 30}, Rect{5, 7, 30, 0}}) {
        PixelImage image;
        ASSERT_TRUE(CaptureImage(d.window, area, image));
        EXPECT_EQ(area, (Rect{0, 0, 200, 120}));
        EXPECT_EQ(image.width, 200);
        EXPECT_EQ(image.height, 120);
        EXPECT_EQ(image.at(0, 0), PatternAt(0, 0));
        EXPECT_EQ(image.at(199, 119), PatternAt(199, 119));
    }
}

TEST(Capture, AreaIsCutFromClientCoordinatesOnBothPaths) {
    for (bool renderFails : {false, true}) {
        SCOPED_TRACE(renderFails ? "device-context path" : "render path");
        OneWindowDesktop d(200, 120);
        PaintPattern(d);
        d.desktop.SetRenderFails(d.window, renderFails);
        Rect area{30, 40, 50, 20};
        PixelImage image;
        ASSERT_TRUE(CaptureImage(d.window, area, image));
        EXPECT_EQ(area, (Rect{30, 40, 50, 20}));
        ASSERT_EQ(image.width, 50);
        ASSERT_EQ(image.height, 20);
        for (int y = 0; y < 20; y += 7)
            for (int x = 0; x < 50; x += 9) EXPECT_EQ(image.at(x, y), PatternAt(30 + x, 40 + y));
    }
}

TEST(Capture, AreaAsLargeAsTheWindowGivesTheWholeWindowPictureWithFrame) {
    OneWindowDesktop d(200, 120);
    PaintPattern(d);
    Rect area{0, 0, 208, 148};  // the outer window size
    PixelImage image;
    ASSERT_TRUE(CaptureImage(d.window, area, image));
    ASSERT_EQ(image.width, 208);
    ASSERT_EQ(image.height, 148);
    EXPECT_EQ(image.at(0, 0), 0x405870u & ColourMask);  // frame
    EXPECT_EQ(image.at(4, 24), PatternAt(0, 0));         // client origin inside the frame
}

TEST(Capture, MinimisedWindowCapturesNothing) {
    OneWindowDesktop d;
    PaintPattern(d);
    d.desktop.SetMinimised(d.window, true);
    Rect area{};
    PixelImage image;
    EXPECT_FALSE(CaptureImage(d.window, area, image));
    EXPECT_TRUE(image.empty());
    Rect outer;
    EXPECT_FALSE(WindowArea(d.window, outer, 0));
    EXPECT_EQ(outer, Rect{});
}

TEST(Capture, BothPathsFailingGivesNothing) {
    OneWindowDesktop d;
    d.desktop.SetRenderFails(d.window, true);
    d.desktop.SetContextFails(d.window, true);
    Rect area{};
    EXPECT_FALSE(CaptureArea(d.window, area, true, true));
}

TEST(Capture, LowBitsAreMaskedAndEveryDisplayDepthReadsTheSame) {
    // 16-bit 5-6-5 drops only green's lowest bit, which masking drops anyway; odd widths make
    // 16- and 24-bit rows need padding.
    const uint32_t colours[] = {0xF8F8F8, 0x081020, 0xF00818, 0x7F7F7F, 0x000000};
    for (int depth : {16, 24, 32}) {
        SCOPED_TRACE(depth);
        OneWindowDesktop d(7, 3, depth);
        d.Paint([&](PixelImage& client) {
            for (int y = 0; y < client.height; ++y)
                for (int x = 0; x < client.width; ++x) client.at(x, y) = colours[(x + y) % 5];
        });
        Rect area{};
        PixelImage image;
        ASSERT_TRUE(CaptureImage(d.window, area, image));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x) {
                EXPECT_EQ(image.at(x, y), colours[(x + y) % 5] & ColourMask) << x << "," << y;
            }
    }
}

TEST(Capture, PixelsDifferingOnlyInTheLowBitsAreEqualAfterReading) {
    OneWindowDesktop d(2, 1);
    d.Paint([](PixelImage& client) {
        client.at(0, 0) = 0x80C040;
        client.at(1, 0) = 0x87C747;
    });
    Rect area{};
    PixelImage image;
    ASSERT_TRUE(CaptureImage(d.window, area, image));
    EXPECT_EQ(image.at(0, 0), image.at(1, 0));
}

TEST(Capture, ReleaseGivesTheSurfaceBack) {
    OneWindowDesktop d;
    Rect area{};
    Capture capture = CaptureArea(d.window, area, true, true);
    ASSERT_TRUE(capture);
    ReleaseCapture(capture);
    EXPECT_FALSE(capture);
    PixelImage image;
    EXPECT_FALSE(ReadPixels(capture, image));
}

TEST(Capture, CaptureLockIsFreeAfterAThreadUnwindsFromACapture) {
    OneWindowDesktop d;
    d.Paint([](PixelImage&) { throw std::runtime_error("stopped while drawing"); });
    Rect area{};
    EXPECT_THROW(CaptureArea(d.window, area, true, true), std::runtime_error);
    std::unique_lock<std::mutex> lock(CaptureLock(), std::try_to_lock);
    EXPECT_TRUE(lock.owns_lock());
}

TEST(WindowArea, ModesGiveScreenOrParentRelativeRectangles) {
    sim::SimDesktop desktop;
    sim::DesktopScope scope(desktop);
    sim::WindowSpec top;
    top.className = "Top";
    top.rect = {100, 50, 800, 600};
    top.frame = {4, 24, 4, 4};
    auto parent = desktop.AddWindow(top);
    sim::WindowSpec child;
    child.parent = parent;
    child.className = "Child";
    child.rect = {10, 20, 300, 200};
    child.frame = {2, 2, 2, 2};
    auto window = desktop.AddWindow(child);

    struct Case {
        int mode;
        Rect expected;
    } cases[] = {
        {AreaScreen, {114, 94, 300, 200}},
        {AreaScreen | AreaClient, {116, 96, 296, 196}},
        {0, {10, 20, 300, 200}},
        {AreaClient, {12, 22, 296, 196}},
        {AreaTopLevel, {10, 20, 300, 200}},
    };
    for (const Case& c : cases) {
        Rect area;
        EXPECT_TRUE(WindowArea(window, area, c.mode));
        EXPECT_EQ(area, c.expected) << "mode " << c.mode;
    }
    Rect none;
    EXPECT_FALSE(WindowArea(0, none, 0));
}

// The colour the window shows at a point, unmasked: the main quest tells a black cut-scene
// (exactly 0) from near-black scenery. A 16-bit display cannot show #000001 at all.
TEST(Capture, PixelColourIsReadUnmaskedAtThePoint) {
    const struct {
        int bitsPerPixel;
        uint32_t painted;
        uint32_t read;
    } cases[] = {
        {32, 0x000001, 0x000001}, {32, 0x000000, 0x000000}, {32, 0x123457, 0x123457}, {24, 0x000001, 0x000001},
        {24, 0x123457, 0x123457}, {16, 0x000001, 0x000000}, {16, 0xF8FCF8, 0xF8FCF8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bitsPerPixel) + " bits, painted " + std::to_string(c.painted));
        OneWindowDesktop d(200, 120, c.bitsPerPixel);
        d.Paint([&](PixelImage& client) {
            for (uint32_t& p : client.pixels) p = 0xF8F8F8;
            client.at(30, 30) = c.painted;
        });
        uint32_t colour = 0xABCDEF;
        ASSERT_TRUE(PixelColourAt(d.window, {30, 30}, colour));
        EXPECT_EQ(colour, c.read);
    }
    uint32_t colour = 7;
    EXPECT_FALSE(PixelColourAt(0x7777, {30, 30}, colour));
    EXPECT_EQ(colour, 0u);
}

TEST(Capture, AWindowOffTheDisplayThatDoesNotRenderIsToldOnceWhileAway) {
    testing_support::CollectedLog log;
    OneWindowDesktop d(200, 120);
    PaintPattern(d);
    const Rect home{100, 50, 208, 148};
    const Rect away{1920, 50, 208, 148};  // just past the right edge, as background mode puts it
    auto captureTwice = [&] {
        for (int i = 0; i < 2; ++i) {
            Rect area{10, 10, 20, 20};
            CaptureArea(d.window, area, true, true);
        }
    };
    d.desktop.SetRenderFails(d.window, true);
    captureTwice();
    EXPECT_EQ(log.count(GameWindowOffScreenLine), 0);
    d.desktop.MoveWindow(d.window, away);
    captureTwice();
    EXPECT_EQ(log.count(GameWindowOffScreenLine), 1);
    d.desktop.MoveWindow(d.window, home);
    captureTwice();
    AppendLog("a routine's line");  // an identical line right after the first would be dropped anyway
    d.desktop.MoveWindow(d.window, {-30, 50, 208, 148});  // partly off the left edge
    captureTwice();
    EXPECT_EQ(log.count(GameWindowOffScreenLine), 2);
    // A window that renders itself is captured wherever it is.
    d.desktop.MoveWindow(d.window, home);
    captureTwice();
    AppendLog("a routine's line");
    d.desktop.SetRenderFails(d.window, false);
    d.desktop.MoveWindow(d.window, away);
    captureTwice();
    EXPECT_EQ(log.count(GameWindowOffScreenLine), 2);
}
