/*
 * Tests sim::ParseBmp24 against BMP bytes built here. MakeBmp writes a 54-byte header (a 14-byte
 * file header plus a 40-byte info header) and 24-bit rows padded to four bytes. Pattern gives
 * every position its own value, so a slip in row or byte order changes the result. The reading
 * test covers both row orders, and the rejection test spoils one header field or the file length
 * at a time, expecting failure with an empty output.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "sim/picture_files.h"

namespace {

// A 24-bit BMP of the picture, rows padded to four bytes, bottom-up unless asked otherwise.
std::vector<uint8_t> MakeBmp(const PixelImage& p, bool topDown = false) {
    // Rounds 3 bytes a pixel up to a multiple of four. For width 3 that is 9 bytes, and (9 + 3) /
    // 4 * 4 = 12.
    const size_t rowBytes = (size_t(p.width) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> b(54 + rowBytes * size_t(p.height), 0);
    // Writes v little-endian, the byte order of BMP header fields.
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i)); };
    b[0] = 'B';
    b[1] = 'M';
    // File size goes at offset 2, the pixel data offset 54 at 10, and the info header size 40 at
    // 14.
    put32(2, uint32_t(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(p.width));
    // A negative height marks top-down rows in BMP. For 5 rows it writes -5.
    put32(22, uint32_t(topDown ? -p.height : p.height));
    // Offset 26 holds the plane count, 1, and offset 28 the bits per pixel, 24. Compression at
    // offset 30 stays 0.
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Bottom-up files store the last row first. Row y therefore goes to file row height -
            // 1 - y unless topDown is set.
            const size_t at = 54 + rowBytes * size_t(topDown ? y : p.height - 1 - y) + size_t(x) * 3;
            // Bytes are written low byte first: blue, then green, then red.
            b[at] = uint8_t(p.at(x, y));
            b[at + 1] = uint8_t(p.at(x, y) >> 8);
            b[at + 2] = uint8_t(p.at(x, y) >> 16);
        }
    return b;
}

PixelImage Pattern(int w, int h) {
    PixelImage p;
    p.resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.at(x, y) = uint32_t(x * 40 & 0xFF) << 16 | uint32_t(y * 50 & 0xFF) << 8 | uint32_t((x + y) * 9 & 0xFF);
    return p;
}

}  // namespace

TEST(Bmp, ReadsBottomUpAndTopDownWithRowPadding) {
    const PixelImage p = Pattern(3, 5);  // 9 bytes a row: padded to 12
    for (bool topDown : {false, true}) {
        PixelImage read;
        ASSERT_TRUE(sim::ParseBmp24(MakeBmp(p, topDown), read)) << topDown;
        ASSERT_EQ(read.width, 3);
        ASSERT_EQ(read.height, 5);
        EXPECT_EQ(read.pixels, p.pixels) << topDown;
    }
}

TEST(Bmp, RejectsWhatItCannotReadSafely) {
    const std::vector<uint8_t> good = MakeBmp(Pattern(4, 4));
    // good is 54 + 12 * 4 = 102 bytes long. Resizing to 40 cuts inside the header, and b[25] =
    // 0x7F makes the height 0x7F000004. The most negative height is 0x80000000, and b[13] = 0x10
    // moves the pixel offset to 0x10000036, far past the end.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"truncated pixels", [](auto& b) { b.resize(b.size() - 1); }},
        {"truncated header", [](auto& b) { b.resize(40); }},
        {"not a BMP", [](auto& b) { b[0] = 'X'; }},
        {"8 bits a pixel", [](auto& b) { b[28] = 8; }},
        {"compressed", [](auto& b) { b[30] = 1; }},
        {"zero width", [](auto& b) { std::memset(&b[18], 0, 4); }},
        {"negative width", [](auto& b) { std::memset(&b[18], 0xFF, 4); }},
        {"huge height", [](auto& b) { b[25] = 0x7F; }},
        {"most negative height", [](auto& b) { b[22] = b[23] = b[24] = 0; b[25] = 0x80; }},
        {"pixels past the end", [](auto& b) { b[13] = 0x10; }},
    };
    // Each case spoils a fresh copy of the same good file, so only one thing is wrong at a time.
    for (auto& c : cases) {
        std::vector<uint8_t> bad = good;
        c.spoil(bad);
        PixelImage out;
        EXPECT_FALSE(sim::ParseBmp24(bad, out)) << c.what;
        // A failed parse must leave out empty rather than partly filled.
        EXPECT_TRUE(out.empty()) << c.what;
    }
    PixelImage missing;
    EXPECT_FALSE(sim::LoadResourcePicture("NoSuchPicture.bmp", missing));
}
