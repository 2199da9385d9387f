/*
 * Draws text pictures with DrawTextPicture and reads them back through ReadPixels. The ink must be
 * a single red on black at any desktop depth, and drawing the same text must repeat exactly. Line
 * breaks, character spacing, bold and underline must change the size and ink as expected, and an
 * empty face or a zero or positive height must be refused.
 */
#include <gtest/gtest.h>

#include "engine/capture.h"
#include "platform/platform.h"
#include "support/sim_fixture.h"

namespace {

// When drawing fails, the test records the failure and an empty image comes back, which the
// callers' own checks then catch.
PixelImage Draw(const platform::FontSpec& font, const std::string& text) {
    PixelImage image;
    platform::Surface* surface = platform::DrawTextPicture(font, text);
    EXPECT_NE(surface, nullptr) << text;
    if (surface) {
        EXPECT_TRUE(ReadPixels(surface, image));
    }
    platform::ReleaseSurface(surface);
    return image;
}

platform::FontSpec SimSun12() {
    platform::FontSpec font;
    font.face = "宋体";
    font.height = -12;
    return font;
}

// Rows holding at least one red pixel.
int InkRows(const PixelImage& image) {
    // Any non-zero pixel counts, which means ink, since the first test allows only black and
    // 0xF80000.
    int rows = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y) != 0) {
                ++rows;
                break;
            }
    return rows;
}

int InkPixels(const PixelImage& image) {
    int n = 0;
    for (uint32_t p : image.pixels) n += p != 0;
    return n;
}

}  // namespace

TEST(TextPicture, IsMonochromeRedOnBlack) {
    // 0xF80000 is full red in five bits, so the same value must come back from a 16-bit desktop as
    // from 24- and 32-bit ones.
    for (int depth : {16, 24, 32}) {
        testing_support::OneWindowDesktop d(10, 10, depth);
        for (const char* text : {"确定", "当前题目", "Velmora 125/20"}) {
            PixelImage image = Draw(SimSun12(), text);
            ASSERT_FALSE(image.empty());
            EXPECT_GT(InkPixels(image), 10) << text;
            for (uint32_t p : image.pixels) ASSERT_TRUE(p == 0 || p == 0xF80000) << std::hex << p << " in " << text;
        }
    }
}

TEST(TextPicture, IsTheSameEveryTime) {
    PixelImage first = Draw(SimSun12(), "领取任务");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Draw(SimSun12(), "领取任务").pixels, first.pixels);
}

TEST(TextPicture, SizeFollowsTheLayoutRules) {
    platform::FontSpec font = SimSun12();
    PixelImage one = Draw(font, "确定");
    PixelImage two = Draw(font, "确定\r\n取消");
    EXPECT_EQ(two.width, one.width);
    // This means two.height = 2 × one.height − 12, so a one-line picture 16 high gives a two-line
    // picture 20 high.
    EXPECT_EQ(two.height - 12, 2 * (one.height - 12));
    font.characterExtra = 3;
    PixelImage spaced = Draw(font, "确定");
    // Adding 3 of character spacing to the two characters must widen the picture by exactly 2 × 3
    // + 3 = 9.
    EXPECT_EQ(spaced.width, one.width + 2 * 3 + 3);
}

TEST(TextPicture, StyleChangesTheInk) {
    platform::FontSpec font = SimSun12();
    PixelImage normal = Draw(font, "任务");
    font.bold = true;
    PixelImage bold = Draw(font, "任务");
    EXPECT_NE(bold.pixels, normal.pixels);
    EXPECT_GT(InkPixels(bold), InkPixels(normal));

    font = SimSun12();
    font.underline = true;
    PixelImage underlined = Draw(font, "ab");  // no descenders: the underline is a row of its own
    EXPECT_EQ(InkRows(underlined), InkRows(Draw(SimSun12(), "ab")) + 1);
}

TEST(TextPicture, RefusesBadFontArguments) {
    platform::FontSpec font = SimSun12();
    font.face = "";
    EXPECT_EQ(platform::DrawTextPicture(font, "确定"), nullptr);
    for (int height : {0, 12}) {
        font = SimSun12();
        font.height = height;
        EXPECT_EQ(platform::DrawTextPicture(font, "确定"), nullptr);
    }
}
