// Text templates and the text search, on pictures drawn with the platform rasteriser.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/text_search.h"
#include "engine_fixture.h"

using namespace engine_fixture;

namespace {

constexpr uint32_t White = 0xF8F8F8;
constexpr uint32_t Yellow = 0xFFE100 & ColourMask;  // 0xF8E000
constexpr uint32_t Panel = 0x203048;

// A hand-made picture for the builder: ink 0xF80000 where the mask has '#'.
PixelImage InkPicture(std::initializer_list<const char*> rows) {
    PixelImage picture;
    picture.resize(int(std::strlen(*rows.begin())), int(rows.size()));
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; row[x]; ++x) picture.at(x, y) = row[x] == '#' ? 0xF80000u : 0u;
        ++y;
    }
    return picture;
}

}  // namespace

// --- the template builder

TEST(TextTemplate, RowAndColumnPassesMarkTheEdgesOfEveryInkRun) {
    // Ink box 5 x 4 inside a one-pixel margin.
    const PixelImage cut = InkPicture({
        ".......",
        ".#.#.#.",
        ".#####.",
        ".#.#.#.",
        ".#...#.",
        ".......",
    });
    const TextTemplate t = BuildTextTemplate(cut);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.points[0], (TextPoint{2, 2, 0}));  // {5 / 2, 4 / 2}
    EXPECT_EQ(t.points[1], (TextPoint{5, 4, 0}));
    // Rows mark the pixel after each run and the pixel before the next run; columns mark the
    // pixel above and below their runs, here (3, 4) under the middle column. No pixel outside the
    // ink box: a row or column that starts with ink marks nothing before it.
    const std::vector<TextPoint> expected = {
        {1, 1, 1}, {2, 1, 0}, {3, 1, 1}, {4, 1, 0}, {5, 1, 1},
        {1, 2, 1}, {2, 2, 1}, {3, 2, 1}, {4, 2, 1}, {5, 2, 1},
        {1, 3, 1}, {2, 3, 0}, {3, 3, 1}, {4, 3, 0}, {5, 3, 1},
        {1, 4, 1}, {2, 4, 0}, {3, 4, 0}, {4, 4, 0}, {5, 4, 1},
    };
    EXPECT_EQ(std::vector<TextPoint>(t.points.begin() + 2, t.points.end()), expected);
}

TEST(TextTemplate, FewerThanFiveBackgroundPointsAddARingAndGrowTheTemplate) {
    const PixelImage cut = InkPicture({
        ".....",
        ".###.",
        ".....",
    });
    const TextTemplate t = BuildTextTemplate(cut);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.points[0], (TextPoint{1, 0, 0}));  // centre offset of the 3 x 1 ink box
    EXPECT_EQ(t.points[1], (TextPoint{5, 3, 0}));  // grown by 2 each way
    const std::vector<TextPoint> expected = {
        {2, 2, 1}, {3, 2, 1}, {4, 2, 1},               // the ink, rebased to start at 2
        {1, 2, 0}, {5, 2, 0},                          // row: left of first, right of last
        {2, 1, 0}, {2, 3, 0}, {3, 1, 0}, {3, 3, 0}, {4, 1, 0}, {4, 3, 0},  // columns
    };
    EXPECT_EQ(std::vector<TextPoint>(t.points.begin() + 2, t.points.end()), expected);
}

TEST(TextTemplate, SingleInkPixelBecomesSevenBySevenWithTheInkInFront) {
    const TextTemplate t = BuildTextTemplate(InkPicture({"...", ".#.", "..."}));
    ASSERT_EQ(t.points.size(), 2u + 49u);
    EXPECT_EQ(t.points[1], (TextPoint{7, 7, 0}));
    EXPECT_EQ(t.points[2], (TextPoint{4, 4, 1}));
    EXPECT_EQ(t.points[2 + 24], (TextPoint{1, 1, 0}));  // the top-left cell took its place
    int ink = 0;
    for (size_t i = 2; i < t.points.size(); ++i) ink += t.points[i].isInk;
    EXPECT_EQ(ink, 1);
}

TEST(TextTemplate, BadArgumentsGiveAnEmptyTemplateAndSearchesFail) {
    EXPECT_TRUE(MakeTextTemplate("", "宋体", -12).empty());
    EXPECT_TRUE(MakeTextTemplate("确定", "宋体", 0).empty());
    EXPECT_TRUE(MakeTextTemplate("确定", "宋体", 12).empty());
    EXPECT_TRUE(MakeTextTemplate("确定", "", -12).empty());
    EXPECT_TRUE(MakeTextTemplate(" ", "宋体", -12).empty());  // nothing drawn
    EXPECT_FALSE(MakeTextTemplate("确定", "宋体", -12).empty());

    PixelImage screen = Filled(200, 80, Panel);
    DrawTextAt(screen, 20, 20, "确定", White);
    GameScreen game(screen);
    Point at{7, 7};
    EXPECT_FALSE(SearchTemplate(GameWindow, MakeTextTemplate("确定", "宋体", 0), -1, {}, 1, at));
    EXPECT_EQ(at, Point{});
    at = {7, 7};
    EXPECT_FALSE(FindText({}, "", false, at));
    EXPECT_EQ(at, Point{});
    at = {7, 7};
    EXPECT_FALSE(FindTemplateInPicture(screen, TextTemplate{}, -1, {}, 1, at));
    EXPECT_EQ(at, Point{});
}

TEST(TextTemplate, TemplateOfADrawnTextHasItsInkBoxAsSize) {
    const TextTemplate t = MakeTextTemplate("任务", "宋体", -12);
    const InkBox ink = InkOf(RasterisedText("任务"));
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.width(), ink.width);
    EXPECT_EQ(t.height(), ink.height);
    EXPECT_EQ(t.centre(), (Point{ink.width / 2, ink.height / 2}));
    // Entry 3 onwards: every point inside the template area, the first ink point exists.
    bool anyInk = false;
    for (size_t i = 2; i < t.points.size(); ++i) {
        EXPECT_GE(t.points[i].dx, 1);
        EXPECT_GE(t.points[i].dy, 1);
        EXPECT_LE(t.points[i].dx, t.width());
        EXPECT_LE(t.points[i].dy, t.height());
        anyInk |= t.points[i].isInk == 1;
    }
    EXPECT_TRUE(anyInk);
}

// --- the search

TEST(TextSearch, SameTextInWhiteAndInYellowIsFoundOnBoth) {
    for (uint32_t colour : {White, Yellow}) {
        SCOPED_TRACE(colour);
        PixelImage screen = Filled(300, 120, Panel);
        const InkBox ink = DrawTextAt(screen, 57, 41, "领取奖励", colour);
        GameScreen game(screen);
        Point at;
        ASSERT_TRUE(FindText({}, "领取奖励", false, at));
        EXPECT_EQ(at, ExpectedCentre(ink));
        // The same through an area: client coordinates come back.
        ASSERT_TRUE(FindText({40, 30, 200, 60}, "领取奖励", false, at));
        EXPECT_EQ(at, ExpectedCentre(ink));
    }
}

TEST(TextSearch, TextWhoseColourAlsoFillsItsSurroundingsIsNotFound) {
    PixelImage screen = Filled(300, 120, Panel);
    // A yellow button under the left half of the caption.
    for (int y = 30; y < 60; ++y)
        for (int x = 40; x < 75; ++x) screen.at(x, y) = Yellow;
    DrawTextAt(screen, 50, 40, "确定", Yellow);
    GameScreen game(screen);
    Point at{1, 1};
    EXPECT_FALSE(FindText({}, "确定", false, at));
    EXPECT_EQ(at, Point{});
    // In another colour on the same button it is found.
    DrawTextAt(screen, 50, 40, "确定", White);
    game.Show(screen);
    EXPECT_TRUE(FindText({}, "确定", false, at));
}

TEST(TextSearch, OrderOneReturnsTheUpperHitAndTheLeftOnOneRowOrderTwoTheLower) {
    PixelImage screen = Filled(320, 160, Panel);
    const InkBox right = DrawTextAt(screen, 200, 30, "任务", White);
    const InkBox left = DrawTextAt(screen, 60, 30, "任务", Yellow);
    const InkBox lower = DrawTextAt(screen, 20, 110, "任务", White);
    const InkBox lowerRight = DrawTextAt(screen, 150, 110, "任务", White);
    (void)right;
    (void)lowerRight;
    GameScreen game(screen);
    const TextTemplate t = MakeTextTemplate("任务", "宋体", -12);
    Point at;
    ASSERT_TRUE(SearchTemplate(GameWindow, t, -1, {}, 1, at));
    EXPECT_EQ(at, ExpectedCentre(left));
    ASSERT_TRUE(SearchTemplate(GameWindow, t, -1, {}, 2, at));
    EXPECT_EQ(at, ExpectedCentre(lower));
    // On a picture captured earlier, the same.
    PixelImage captured;
    Rect whole{};
    ASSERT_TRUE(CaptureImage(GameWindow, whole, captured));
    ASSERT_TRUE(FindTemplateInPicture(captured, t, -1, {}, 1, at));
    EXPECT_EQ(at, ExpectedCentre(left));
    ASSERT_TRUE(FindTemplateInPicture(captured, t, -1, {}, 2, at));
    EXPECT_EQ(at, ExpectedCentre(lower));
    // The area limits the candidates but is not added to the result.
    ASSERT_TRUE(FindTemplateInPicture(captured, t, -1, {100, 0, 220, 80}, 1, at));
    EXPECT_EQ(at, ExpectedCentre(right));
    // SearchTemplate captures only the area and adds its corner back.
    ASSERT_TRUE(SearchTemplate(GameWindow, t, -1, {100, 0, 220, 80}, 1, at));
    EXPECT_EQ(at, ExpectedCentre(right));
}

TEST(TextSearch, MultiLineTextIsMatchedAsOneBlock) {
    const std::string text = "第一行\r\n第二行";
    PixelImage block = RasterisedText(text);
    const InkBox blockInk = InkOf(block);
    const InkBox firstLine = InkOf(RasterisedText("第一行"));
    ASSERT_GT(blockInk.height, firstLine.height + 6);  // two lines tall

    PixelImage screen = Filled(300, 120, Panel);
    const InkBox ink = DrawTextAt(screen, 30, 25, text, White);
    GameScreen game(screen);
    const TextTemplate t = MakeTextTemplate(text, "宋体", -12);
    EXPECT_EQ(t.height(), blockInk.height);
    Point at;
    ASSERT_TRUE(SearchTemplate(GameWindow, t, -1, {}, 1, at));
    EXPECT_EQ(at, ExpectedCentre(ink));

    // Only the first line on screen: the block is not found.
    PixelImage oneLine = Filled(300, 120, Panel);
    DrawTextAt(oneLine, 30, 25, "第一行", White);
    game.Show(oneLine);
    EXPECT_FALSE(SearchTemplate(GameWindow, t, -1, {}, 1, at));
}

TEST(TextSearch, InkOnTheFirstColumnOrRowOrInTheLastTwoIsNotFound) {
    const InkBox size = InkOf(RasterisedText("确定"));
    const int W = 200, H = 100;
    struct Case {
        int x, y;
        bool found;
    } cases[] = {
        {0, 40, false},                        // touches the first column
        {1, 40, true},
        {60, 0, false},                        // touches the first row
        {60, 1, true},
        {W - size.width, 40, false},           // reaches the last column
        {W - size.width - 1, 40, false},       // reaches the second-to-last column
        {W - size.width - 2, 40, true},        // ends on the third-to-last
        {60, H - size.height, false},          // reaches the last row
        {60, H - size.height - 1, false},      // reaches the second-to-last row
        {60, H - size.height - 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ink at " << c.x << "," << c.y);
        PixelImage screen = DarkTexture(W, H);
        const InkBox ink = DrawTextAt(screen, c.x, c.y, "确定", White);
        GameScreen game(screen);
        Point at;
        EXPECT_EQ(FindText({}, "确定", false, at), c.found);
        EXPECT_EQ(at, c.found ? ExpectedCentre(ink) : Point{});
    }
}

TEST(TextSearch, UnderlinedAndBoldAreDifferentTemplates) {
    PixelImage screen = Filled(320, 100, Panel);
    const InkBox plain = DrawTextAt(screen, 20, 20, "护送", White);
    const InkBox underlined = DrawTextAt(screen, 120, 20, "护送", White, {.underline = true});
    const InkBox bold = DrawTextAt(screen, 220, 20, "护送", White, {.bold = true});
    GameScreen game(screen);
    Point at;
    ASSERT_TRUE(FindText({}, "护送", false, at));
    EXPECT_EQ(at, ExpectedCentre(plain));
    ASSERT_TRUE(FindText({}, "护送", true, at));
    EXPECT_EQ(at, ExpectedCentre(underlined));
    ASSERT_TRUE(FindBoldText({}, "护送", false, at));
    EXPECT_EQ(at, ExpectedCentre(bold));
}

TEST(TextSearch, FindBoldTextLooksForOkAndCancelInNormalWeight) {
    for (const char* caption : {"确定", "取消"}) {
        SCOPED_TRACE(caption);
        PixelImage screen = Filled(200, 80, Panel);
        const InkBox ink = DrawTextAt(screen, 40, 30, caption, White);
        GameScreen game(screen);
        Point at;
        ASSERT_TRUE(FindBoldText({}, caption, false, at));
        EXPECT_EQ(at, ExpectedCentre(ink));
        PixelImage boldScreen = Filled(200, 80, Panel);
        DrawTextAt(boldScreen, 40, 30, caption, White, {.bold = true});
        game.Show(boldScreen);
        EXPECT_FALSE(FindBoldText({}, caption, false, at));
    }
}

TEST(TextSearch, SearchFailsOnAMissingWindowSilently) {
    GameWindow.store(0);
    Point at{3, 3};
    EXPECT_FALSE(FindText({}, "确定", false, at));
    EXPECT_EQ(at, Point{});
}

// --- binarising

TEST(BinarizeImage, MeanAboveTheThresholdBecomesWhite) {
    PixelImage in;
    in.resize(4, 1);
    in.pixels = {0xF8F8F8, 0xF8E000, 0xA0A0A8, 0xA0A0A0};  // means 248, 157, 162, 160
    PixelImage out;
    BinarizeImage(in, out, 160);
    EXPECT_EQ(out.pixels, (std::vector<uint32_t>{0xF8F8F8, 0, 0xF8F8F8, 0}));
    BinarizeImage(in, in, 160);  // in place
    EXPECT_EQ(in.pixels, out.pixels);
}

TEST(TextSearch, FindTextOnBrightPixelsFindsWhiteTextOnATexturedPanelButNeverYellow) {
    PixelImage screen = DarkTexture(320, 120);
    const InkBox white = DrawTextAt(screen, 30, 30, "答题", White);
    DrawTextAt(screen, 200, 70, "活动", Yellow);
    GameScreen game(screen);
    Point at;
    ASSERT_TRUE(FindTextOnBrightPixels({}, "答题", false, at));
    EXPECT_EQ(at, ExpectedCentre(white));
    EXPECT_TRUE(FindText({}, "活动", false, at));  // the yellow text is there
    at = {5, 5};
    EXPECT_FALSE(FindTextOnBrightPixels({}, "活动", false, at));
    EXPECT_EQ(at, Point{});
    // The area limits the search on the binarised picture.
    ASSERT_TRUE(FindTextOnBrightPixels({0, 0, 160, 120}, "答题", false, at));
    EXPECT_FALSE(FindTextOnBrightPixels({150, 0, 170, 120}, "答题", false, at));
}

TEST(TextSearch, FindBoldTextSizedIsFindBoldTextAtSizeZeroAndFindsTheLowest14PxBoldTextOtherwise) {
    PixelImage screen = Filled(320, 160, Panel);
    const InkBox bold12 = DrawTextAt(screen, 20, 20, "挑战", White, {.bold = true});
    const InkBox cancel = DrawTextAt(screen, 200, 20, "取消", White);
    const InkBox upper14 = DrawTextAt(screen, 20, 60, "挑战", White, {.bold = true, .height = -14});
    const InkBox lower14 = DrawTextAt(screen, 120, 110, "挑战", White, {.bold = true, .height = -14});
    GameScreen game(screen);
    Point at;
    ASSERT_TRUE(FindBoldTextSized({}, "挑战", false, at, 0));
    EXPECT_EQ(at, ExpectedCentre(bold12));
    ASSERT_TRUE(FindBoldTextSized({}, "取消", false, at, 0));  // normal weight, as FindBoldText
    EXPECT_EQ(at, ExpectedCentre(cancel));
    ASSERT_TRUE(FindBoldTextSized({}, "挑战", false, at, -14));
    EXPECT_EQ(at, ExpectedCentre(lower14));
    ASSERT_TRUE(FindBoldTextSized({0, 0, 320, 100}, "挑战", false, at, -14));
    EXPECT_EQ(at, ExpectedCentre(upper14));
    at = {7, 7};
    EXPECT_FALSE(FindBoldTextSized({}, "取消", false, at, -14));  // drawn 12 px normal only
    EXPECT_EQ(at, Point{});
}

TEST(TextSearch, FindTemplateOnBrightPixelsSearchesATemplateBuiltEarlierOnTheBinarisedPicture) {
    PixelImage screen = DarkTexture(320, 120);
    const InkBox bright = DrawTextAt(screen, 30, 30, "经验试炼", White);
    DrawTextAt(screen, 30, 80, "金钱宝库", 0x8C8C8C);  // dim: mean 140
    GameScreen game(screen);
    const TextTemplate brightName = MakeTextTemplate("经验试炼");
    const TextTemplate dimName = MakeTextTemplate("金钱宝库");
    Point at;
    ASSERT_TRUE(FindTemplateOnBrightPixels({}, brightName, at));
    EXPECT_EQ(at, ExpectedCentre(bright));
    EXPECT_TRUE(FindText({}, "金钱宝库", false, at));  // the dim text is there
    at = {5, 5};
    EXPECT_FALSE(FindTemplateOnBrightPixels({}, dimName, at));
    EXPECT_EQ(at, Point{});
    EXPECT_FALSE(FindTemplateOnBrightPixels({150, 0, 170, 120}, brightName, at));
}
