#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "resources/embedded.h"

TEST(EmbeddedResources, FilesOfTheFolderAreInTheProgram) {
    auto version = EmbeddedResource("version.txt");
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(std::string(version.begin(), version.end()), "2.2\n");
    EXPECT_TRUE(EmbeddedResource("no-such-file").empty());
    EXPECT_TRUE(EmbeddedResource("README.md").empty());
}

// The program's own icon, used by the executable, the window and the tray: four square images of
// 48, 32, 24 and 16 pixels at 32 bits per pixel, each a whole entry of the file.
TEST(EmbeddedResources, IconHoldsFourSizesAtThirtyTwoBits) {
    const std::span<const uint8_t> icon = EmbeddedResource("quillet.ico");
    ASSERT_EQ(icon.size(), 17542u);
    auto u16 = [&](size_t at) { return unsigned(icon[at] | icon[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    ASSERT_EQ(u16(0), 0u);
    ASSERT_EQ(u16(2), 1u);
    ASSERT_EQ(u16(4), 4u);
    const unsigned sizes[] = {48, 32, 24, 16};
    for (size_t i = 0; i < 4; ++i) {
        const size_t entry = 6 + 16 * i;
        EXPECT_EQ(icon[entry], sizes[i]);
        EXPECT_EQ(icon[entry + 1], sizes[i]);
        EXPECT_EQ(u16(entry + 6), 32u) << "bits per pixel";
        const size_t bytes = u32(entry + 8), offset = u32(entry + 12);
        ASSERT_LE(offset + bytes, icon.size());
        EXPECT_EQ(u32(offset), 40u) << "a BITMAPINFOHEADER";
        EXPECT_EQ(u32(offset + 4), sizes[i]);
        EXPECT_EQ(u32(offset + 8), 2 * sizes[i]) << "colour and mask";
        EXPECT_EQ(u16(offset + 14), 32u);
    }
}
