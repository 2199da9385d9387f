#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "sim/picture_files.h"

namespace {

// A 24-bit BMP of the picture, rows padded to four bytes, bottom-up unless asked otherwise.
std::vector<uint8_t> MakeBmp(const PixelImage& p, bool topDown = false) {
    const size_t rowBytes = (size_t(p.width) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> b(54 + rowBytes * size_t(p.height), 0);
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i)); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, uint32_t(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(p.width));
    put32(22, uint32_t(topDown ? -p.height : p.height));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const size_t at = 54 + rowBytes * size_t(topDown ? y : p.height - 1 - y) + size_t(x) * 3;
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

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Bit by bit, independent of the encoder's table.
uint32_t SlowCrc(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFF;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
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
    for (auto& c : cases) {
        std::vector<uint8_t> bad = good;
        c.spoil(bad);
        PixelImage out;
        EXPECT_FALSE(sim::ParseBmp24(bad, out)) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
    PixelImage missing;
    EXPECT_FALSE(sim::LoadResourcePicture("NoSuchPicture.bmp", missing));
}

TEST(Png, IsAValidPngWhosePixelsReadBack) {
    // Wide enough that the pixel data needs several stored blocks of at most 65535 bytes.
    const PixelImage p = Pattern(150, 160);
    const std::vector<uint8_t> png = sim::EncodePng(p);
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(png.size(), 8u);
    ASSERT_EQ(0, std::memcmp(png.data(), signature, 8));

    std::vector<uint8_t> idat;
    std::vector<std::string> chunks;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = Get32(png, at);
        ASSERT_LE(at + 12 + length, png.size());
        const std::string type(png.begin() + long(at + 4), png.begin() + long(at + 8));
        chunks.push_back(type);
        EXPECT_EQ(Get32(png, at + 8 + length), SlowCrc(&png[at + 4], length + 4)) << type;
        if (type == "IHDR") {
            EXPECT_EQ(Get32(png, at + 8), 150u);
            EXPECT_EQ(Get32(png, at + 12), 160u);
        }
        if (type == "IDAT") idat.insert(idat.end(), png.begin() + long(at + 8), png.begin() + long(at + 8 + length));
        at += 12 + length;
    }
    EXPECT_EQ(chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

    // Undo the stored blocks and check the Adler-32 and every pixel.
    ASSERT_GE(idat.size(), 6u);
    std::vector<uint8_t> raw;
    size_t at = 2;
    int blocks = 0;
    while (true) {
        const bool last = idat[at] & 1;
        ASSERT_EQ(idat[at] & 6, 0) << "not a stored block";
        const size_t n = size_t(idat[at + 1] | idat[at + 2] << 8);
        ASSERT_EQ(n ^ 0xFFFF, size_t(idat[at + 3] | idat[at + 4] << 8));
        raw.insert(raw.end(), idat.begin() + long(at + 5), idat.begin() + long(at + 5 + n));
        at += 5 + n;
        ++blocks;
        if (last) break;
    }
    EXPECT_GT(blocks, 1);
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(Get32(idat, at), b << 16 | a);
    ASSERT_EQ(raw.size(), 160u * (150 * 3 + 1));
    for (int y = 0; y < 160; y += 13)
        for (int x = 0; x < 150; x += 11) {
            const size_t o = size_t(y) * (150 * 3 + 1) + 1 + size_t(x) * 3;
            EXPECT_EQ(uint32_t(raw[o]) << 16 | uint32_t(raw[o + 1]) << 8 | raw[o + 2], p.at(x, y));
        }
}

TEST(Png, EmptyPictureIsNotWritten) {
    EXPECT_FALSE(sim::WritePng(testing::TempDir() + "/empty.png", PixelImage{}));
}
