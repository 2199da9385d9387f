/*
 * Round-trips pictures through EncodePng and DecodePng, both in memory and through a file, and
 * checks that a painted game window compresses to a small part of its raw size yet decodes to the
 * same pixels. Bad input, whether an empty picture or damaged, cut-off or oversized PNG bytes,
 * must return false and leave the output empty. A last test covers creating folders with their
 * parents and listing files with their sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "sim/game.h"
#include "sim/scenarios.h"

namespace {

// Each channel is derived from the position and wrapped to a byte, so neighbouring pixels differ:
// pixel (1, 2) is red 40, green 100, blue 27, that is 0x28641B.
PixelImage Pattern(int w, int h) {
    PixelImage p;
    p.resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.at(x, y) = uint32_t(x * 40 & 0xFF) << 16 | uint32_t(y * 50 & 0xFF) << 8 | uint32_t((x + y) * 9 & 0xFF);
    return p;
}

std::string Scratch(const std::string& name) {
    // Every call creates the shared scratch folder, and creating a folder that already exists
    // succeeds, so the tests can run in any order.
    const std::string folder = testing::TempDir() + "png_test";
    platform::CreateFolder(folder);
    return platform::PathInFolder(folder, name);
}

}  // namespace

TEST(Png, PixelsReadBackExactlyFromTheFileAndTheBytes) {
    // The sizes cover a square, a single pixel and a wide strip only three rows high.
    for (const PixelImage& p : {Pattern(150, 160), Pattern(1, 1), Pattern(997, 3)}) {
        std::vector<uint8_t> png;
        ASSERT_TRUE(platform::EncodePng(p, png));
        PixelImage back;
        ASSERT_TRUE(platform::DecodePng(png, back));
        EXPECT_EQ(back.width, p.width);
        EXPECT_EQ(back.height, p.height);
        EXPECT_TRUE(back.pixels == p.pixels) << p.width << "x" << p.height;
    }
    // Writing to a file and reading it back must give the same pixels as the in-memory path.
    const std::string file = Scratch("pattern.png");
    ASSERT_TRUE(platform::WritePngFile(file, Pattern(40, 30)));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::ReadFileBytes(file, bytes));
    PixelImage back;
    ASSERT_TRUE(platform::DecodePng(bytes, back));
    EXPECT_TRUE(back.pixels == Pattern(40, 30).pixels);
}

// A picture of the game window is 1.8 MB of pixels; compressed it takes a small part of that.
TEST(Png, GameWindowPictureIsCompressed) {
    auto game = sim::NewGame();
    sim::ChangeGame(*game, [](sim::GameState& s) {
        sim::StandardPanel(s);
        sim::DailyLoopAccepted(s, 3, 20, 2);
    });
    PixelImage frame;
    frame.resize(1000, 600);
    sim::PaintGame(*game, frame);
    std::vector<uint8_t> png;
    ASSERT_TRUE(platform::EncodePng(frame, png));
    // Three bytes per pixel is the size of the raw colours: 1000 × 600 × 3 = 1,800,000.
    std::printf("game window picture 1000x600: %zu bytes as PNG, %zu bytes of pixels\n", png.size(),
                frame.pixels.size() * 3);
    // The game's grain (a fixed scatter of three colours over every box) is noise to a compressor.
    EXPECT_LT(png.size(), frame.pixels.size() * 3 / 8);
    // The compression is lossless: every pixel decodes back unchanged.
    PixelImage back;
    ASSERT_TRUE(platform::DecodePng(png, back));
    EXPECT_TRUE(back.pixels == frame.pixels);
}

TEST(Png, BadInputIsRefusedWithoutACrash) {
    std::vector<uint8_t> png;
    EXPECT_FALSE(platform::EncodePng(PixelImage{}, png));
    EXPECT_TRUE(png.empty());
    EXPECT_FALSE(platform::WritePngFile(Scratch("empty.png"), PixelImage{}));
    EXPECT_FALSE(platform::FileExists(Scratch("empty.png")));

    // A valid encoding of a 64 × 64 pattern is the base from which the damaged cases are made.
    ASSERT_TRUE(platform::EncodePng(Pattern(64, 64), png));
    PixelImage out;
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'},
        std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2)),  // cut off
        [&] {
            std::vector<uint8_t> spoilt = png;
            spoilt[spoilt.size() / 2] ^= 0xFF;  // damaged compressed data
            return spoilt;
        }(),
        [&] {
            std::vector<uint8_t> huge = png;
            // Byte 16 follows the 8-byte signature and the IHDR length and type, so it is the top
            // byte of the big-endian width, which becomes at least 0x7F000000.
            huge[16] = 0x7F;  // IHDR width far past the largest side (its CRC no longer fits either)
            return huge;
        }(),
    };
    // The same output image is reused for every case, so each failing decode must leave it empty
    // on its own account.
    for (size_t i = 0; i < bad.size(); ++i) {
        EXPECT_FALSE(platform::DecodePng(bad[i], out)) << "case " << i;
        EXPECT_TRUE(out.empty()) << "case " << i;
    }
}

TEST(Folders, CreatedWithTheirParentsAndListedWithSizes) {
    const std::string top = Scratch("folders");
    // Two nested levels with non-ASCII names, made in one call, show that missing parents are
    // created.
    const std::string deep = platform::PathInFolder(platform::PathInFolder(top, "一"), "二");
    ASSERT_TRUE(platform::CreateFolder(deep));
    EXPECT_TRUE(platform::CreateFolder(deep));  // already there
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(platform::WriteFileBytes(platform::PathInFolder(deep, "图.png"), bytes));
    ASSERT_TRUE(platform::WriteFileBytes(platform::PathInFolder(deep, "b.txt"), std::span(bytes, 2)));
    platform::CreateFolder(platform::PathInFolder(deep, "inner"));
    std::vector<platform::FolderFile> files = platform::FilesInFolder(deep);
    std::sort(files.begin(), files.end(), [](auto& a, auto& b) { return a.name < b.name; });
    ASSERT_EQ(files.size(), 2u);  // the inner folder is not a file
    EXPECT_EQ(files[0].name, "b.txt");
    EXPECT_EQ(files[0].size, 2);
    EXPECT_EQ(files[1].name, "图.png");
    EXPECT_EQ(files[1].size, 5);
    EXPECT_TRUE(platform::FilesInFolder(platform::PathInFolder(top, "missing")).empty());
    EXPECT_FALSE(platform::CreateFolder(""));
}
