/*
 * Feeds one-pixel bitmaps to ConvertBitmapBits: a 24-bit pixel with row padding and a 16-bit 5-6-5
 * pixel are converted, then an 8-bit depth and a 32-bit row cut short are refused with the image
 * left empty.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"

TEST(BitmapBits, ConvertsEachDepthAndRejectsBadInput) {
    platform::BitmapBits bits;
    bits.width = 1;
    bits.height = 1;

    bits.bitsPerPixel = 24;
    bits.bytesPerRow = 4;
    bits.bytes = {0x12, 0x34, 0x56, 0xEE};  // blue, green, red, padding
    PixelImage image;
    ASSERT_TRUE(platform::ConvertBitmapBits(bits, image));
    EXPECT_EQ(image.at(0, 0), 0x563412u & ColourMask);

    // The two bytes read little-endian as 0xF81F, and each full 5-bit channel comes back as 0xF8,
    // shifted up with its low bits left zero.
    bits.bitsPerPixel = 16;
    bits.bytes = {0x1F, 0xF8, 0, 0};  // 5-6-5: red and blue full, green's top bits empty
    ASSERT_TRUE(platform::ConvertBitmapBits(bits, image));
    EXPECT_EQ(image.at(0, 0), 0xF800F8u);

    bits.bitsPerPixel = 8;
    EXPECT_FALSE(platform::ConvertBitmapBits(bits, image));
    bits.bitsPerPixel = 32;
    bits.bytes = {1, 2};  // shorter than one row
    EXPECT_FALSE(platform::ConvertBitmapBits(bits, image));
    EXPECT_TRUE(image.empty());
}
