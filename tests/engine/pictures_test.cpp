// Picture templates from BMP bytes and FindPicture.
#include <gtest/gtest.h>

#include "bmp_builder.h"
#include "engine/pictures.h"
#include "engine_fixture.h"

using namespace engine_fixture;

namespace {

PixelImage Grid(std::initializer_list<std::initializer_list<uint32_t>> rows) {
    PixelImage picture;
    picture.resize(int(rows.begin()->size()), int(rows.size()));
    int y = 0;
    for (const auto& row : rows) {
        int x = 0;
        for (uint32_t p : row) picture.at(x++, y) = p;
        ++y;
    }
    return picture;
}

void Paste(PixelImage& target, const PixelImage& picture, int x, int y, bool keepTransparent = false) {
    for (int py = 0; py < picture.height; ++py)
        for (int px = 0; px < picture.width; ++px)
            if (!keepTransparent || picture.at(px, py) != 0) target.at(x + px, y + py) = picture.at(px, py);
}

// A screen of varied colours none of which lies near the test pictures' colours.
PixelImage Busy(int width, int height) { return DarkTexture(width, height, 777); }

// Where FindPicture reports a picture whose top-left pixel (box corner) lies at (x, y).
Point ExpectedAt(const PictureTemplate& t, int x, int y) { return {x - 1 + t.centre.x, y - 1 + t.centre.y}; }

const PixelImage Sample = Grid({
    {0xF8E8F8, 0x3080C0, 0xF8E8F8, 0x3080C0},
    {0xC04020, 0xF8F8F8, 0xC04020, 0x88C8F0},
    {0xF8E8F8, 0x3080C0, 0xE0A830, 0x3080C0},
});

}  // namespace

// --- building

TEST(PictureTemplate, FromBmpBytesBottomUpTopDownAnd32BitAreTheSame) {
    for (auto [depth, topDown] : {std::pair{24, false}, {24, true}, {32, false}, {32, true}}) {
        SCOPED_TRACE(testing::Message() << depth << (topDown ? " top-down" : " bottom-up"));
        const PictureTemplate t = MakePictureTemplate(bmp_builder::Encode(Sample, depth, topDown));
        ASSERT_TRUE(t.valid()) << t.error;
        EXPECT_EQ(t.picture.width, 4);
        EXPECT_EQ(t.picture.height, 3);
        EXPECT_EQ(t.picture.pixels, Sample.pixels);
    }
}

TEST(PictureTemplate, PixelsAreMaskedAndTheTransparentColourIsTheMaskedReference) {
    PixelImage odd = Grid({{0xFFE1FF, 0x070707}, {0x123456, 0xFF0000}});
    PictureTemplate t = MakePictureTemplate(bmp_builder::Encode(odd));
    ASSERT_TRUE(t.valid()) << t.error;
    EXPECT_EQ(t.picture.pixels, (std::vector<uint32_t>{0xF8E0F8, 0, 0x103050, 0xF80000}));
    EXPECT_EQ(t.transparent, 0u);
    // A colour reference is 0x00BBGGRR: 0x0000FF is red.
    t = MakePictureTemplate(bmp_builder::Encode(odd), 0x0000FF);
    EXPECT_EQ(t.transparent, 0xF80000u);
    EXPECT_EQ(t.box, (Rect{0, 0, 2, 2}));  // black is an ordinary colour now
}

TEST(PictureTemplate, ToleranceLevels) {
    const auto bytes = bmp_builder::Encode(Sample);
    EXPECT_EQ(MakePictureTemplate(bytes, 0, -3).tolerance, 8);
    EXPECT_EQ(MakePictureTemplate(bytes, 0, 0).tolerance, 8);
    EXPECT_EQ(MakePictureTemplate(bytes, 0, 1).tolerance, 8);
    EXPECT_EQ(MakePictureTemplate(bytes, 0, 4).tolerance, 32);
    EXPECT_EQ(MakePictureTemplate(bytes, 0, 10).tolerance, 80);
    EXPECT_EQ(MakePictureTemplate(bytes, 0, 11).tolerance, 80);
}

TEST(PictureTemplate, ExtentCentreOrientationAndSegments) {
    // Transparent border: the box is the 3 x 2 block inside it; wider than high: rows.
    const PictureTemplate t = MakePictureTemplate(Grid({
        {0, 0, 0, 0, 0},
        {0, 0x3080C0, 0x3080C0, 0x3080C0, 0},
        {0, 0xC04020, 0xF8F8F8, 0, 0},
        {0, 0, 0, 0, 0},
    }));
    ASSERT_TRUE(t.valid()) << t.error;
    EXPECT_EQ(t.box, (Rect{1, 1, 3, 2}));
    EXPECT_EQ(t.centre, (Point{1, 1}));
    EXPECT_TRUE(t.alongRows);
    // Row 2 has two changes (red|white|transparent), row 1 none but a stretch 3 > first 1.
    ASSERT_EQ(t.segments.size(), 2u);
    EXPECT_EQ(t.segments[0].line, 2);
    EXPECT_EQ(t.segments[0].first, 1);
    EXPECT_EQ(t.segments[0].length, 2);
    EXPECT_EQ(t.segments[0].score, 2);
    EXPECT_EQ(t.segments[1].line, 1);
    EXPECT_EQ(t.segments[1].score, 1);
    EXPECT_EQ(t.anchor(), (Point{1, 2}));

    // Taller than wide: columns.
    const PictureTemplate tall = MakePictureTemplate(Grid({{0x3080C0, 0xC04020}, {0x3080C0, 0xF8F8F8}, {0x3080C0, 0xC04020}}));
    ASSERT_TRUE(tall.valid());
    EXPECT_FALSE(tall.alongRows);
    EXPECT_EQ(tall.segments[0].line, 2);  // the column with two changes first
    EXPECT_EQ(tall.anchor(), (Point{2, 1}));
}

TEST(PictureTemplate, AtMostFourteenSegmentsBestScoresFirstTiesInLineOrder) {
    PixelImage picture;
    picture.resize(20, 18);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 20; ++x)  // row y changes colour every (y % 4 + 1) pixels
            picture.at(x, y) = ((x / (y % 4 + 1)) % 2) ? 0x3080C0u : 0xC04020u;
    const PictureTemplate t = MakePictureTemplate(picture);
    ASSERT_EQ(t.segments.size(), 14u);
    for (size_t i = 1; i < t.segments.size(); ++i) {
        EXPECT_GE(t.segments[i - 1].score, t.segments[i].score);
        if (t.segments[i - 1].score == t.segments[i].score) {
            EXPECT_LT(t.segments[i - 1].line, t.segments[i].line);
        }
    }
    EXPECT_EQ(t.segments[0].line, 1);  // rows 1, 5, 9, 13, 17 change at every pixel
    EXPECT_EQ(t.segments[0].score, 19);
}

TEST(PictureTemplate, LinkUnderlineIsOneSegment) {
    PixelImage underline;
    underline.resize(21, 1);
    for (uint32_t& p : underline.pixels) p = 0xFFE100;
    const PictureTemplate t = MakePictureTemplate(bmp_builder::Encode(underline));
    ASSERT_TRUE(t.valid()) << t.error;
    EXPECT_EQ(t.picture.pixels[0], 0xF8E000u);
    ASSERT_EQ(t.segments.size(), 1u);
    EXPECT_EQ(t.segments[0].length, 21);
    EXPECT_EQ(t.centre, (Point{10, 0}));
}

TEST(PictureTemplate, OnePixelOrAllTransparentIsUnusable) {
    EXPECT_FALSE(MakePictureTemplate(Grid({{0x3080C0}})).valid());
    EXPECT_FALSE(MakePictureTemplate(Grid({{0, 0}, {0, 0}})).valid());
    Point at{4, 4};
    EXPECT_FALSE(FindPictureInImage(Busy(50, 50), MakePictureTemplate(Grid({{0x3080C0}})), {}, at));
    EXPECT_EQ(at, Point{});
}

// --- bad BMP bytes

TEST(PictureTemplate, BadBmpBytesFailClearly) {
    const std::vector<uint8_t> good = bmp_builder::Encode(Sample);
    auto failsWith = [](std::vector<uint8_t> bytes, const std::string& words) {
        const PictureTemplate t = MakePictureTemplate(bytes);
        EXPECT_FALSE(t.valid());
        EXPECT_NE(t.error.find(words), std::string::npos) << "error: " << t.error;
    };
    auto with = [&](size_t at, uint32_t value, int size) {
        std::vector<uint8_t> bytes = good;
        bmp_builder::Put(bytes, at, value, size);
        return bytes;
    };
    failsWith({}, "truncated header");
    failsWith(std::vector<uint8_t>(good.begin(), good.begin() + 30), "truncated header");
    failsWith(std::vector<uint8_t>(good.begin(), good.end() - 5), "truncated pixel data");
    failsWith(with(0, 'X', 1), "not a BMP");
    failsWith(with(14, 12, 4), "info header");           // an OS/2 core header
    failsWith(with(14, 4000, 4), "truncated info header");
    failsWith(with(18, uint32_t(-4), 4), "width");        // negative width
    failsWith(with(18, 0, 4), "width");
    failsWith(with(22, 0, 4), "height");
    failsWith(with(22, 0x80000000u, 4), "height");
    failsWith(with(18, 100000, 4), "too large");          // oversized
    failsWith(with(22, uint32_t(-100000), 4), "too large");
    failsWith(with(26, 2, 2), "planes");
    failsWith(with(28, 8, 2), "depth");                   // wrong depth
    failsWith(with(28, 16, 2), "depth");
    failsWith(with(30, 1, 4), "compressed");              // RLE8
    failsWith(with(30, 3, 4), "compressed");              // bit fields
    failsWith(with(10, 20, 4), "offset");
    failsWith(with(10, 5000, 4), "offset");
    failsWith(with(18, 4000, 4), "truncated pixel data"); // claims more than it holds
    // Negative height is a valid top-down picture.
    EXPECT_TRUE(MakePictureTemplate(bmp_builder::Encode(Sample, 24, true)).valid());
}

TEST(PictureTemplate, PixelDataMustStartAfterTheDeclaredInfoHeader) {
    // The same picture behind a 124-byte (V5) info header: its pixels start at 14 + 124.
    std::vector<uint8_t> v5 = bmp_builder::Encode(Sample);
    v5.insert(v5.begin() + 54, 84, uint8_t(0x5A));
    bmp_builder::Put(v5, 14, 124, 4);
    bmp_builder::Put(v5, 10, 138, 4);
    PixelImage decoded;
    std::string error;
    ASSERT_TRUE(DecodeBmp(v5, decoded, error)) << error;
    EXPECT_EQ(decoded.pixels, Sample.pixels);

    for (uint32_t offset : {54u, 100u, 137u}) {
        bmp_builder::Put(v5, 10, offset, 4);
        EXPECT_FALSE(DecodeBmp(v5, decoded, error)) << offset;
        EXPECT_NE(error.find("inside the 124-byte info header"), std::string::npos) << error;
        EXPECT_TRUE(decoded.pixels.empty());
    }
}

// --- searching

TEST(FindPicture, OneFiveBitStepPerChannelMatchesTwoDoNot) {
    const PictureTemplate t = MakePictureTemplate(Sample);
    ASSERT_TRUE(t.valid());
    for (auto [shift, found] : {std::pair{0x000000u, true}, {0x080800u, true}, {0x101000u, false}}) {
        SCOPED_TRACE(shift);
        PixelImage screen = Busy(120, 80);
        PixelImage shown = Sample;
        for (uint32_t& p : shown.pixels)
            if (p == 0xF8E8F8) p -= shift;  // 0xF0E0F8 one step below in red and green
        Paste(screen, shown, 50, 30);
        Point at{9, 9};
        EXPECT_EQ(FindPictureInImage(screen, t, {}, at), found);
        EXPECT_EQ(at, found ? ExpectedAt(t, 50, 30) : Point{});
    }
    // One step in blue upwards, or in every channel, also matches.
    PixelImage screen = Busy(120, 80);
    PixelImage shown = Sample;
    for (uint32_t& p : shown.pixels) p = p == 0xF8F8F8 ? 0xF0F0F0 : p == 0x3080C0 ? 0x3888C8 : p;
    Paste(screen, shown, 10, 10);
    Point at;
    EXPECT_TRUE(FindPictureInImage(screen, t, {}, at));
}

TEST(FindPicture, TransparentPixelsMatchAnything) {
    const PixelImage withHoles = Grid({
        {0x3080C0, 0, 0x3080C0},
        {0, 0xF8F8F8, 0},
        {0xC04020, 0, 0xC04020},
    });
    const PictureTemplate t = MakePictureTemplate(withHoles);
    ASSERT_TRUE(t.valid());
    for (uint32_t under : {0x000000u, 0x3080C0u, 0x58A020u, 0xF8F8F8u}) {
        PixelImage screen = Busy(60, 40);
        Paste(screen, withHoles, 20, 12);
        for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {2, 1}, {1, 2}}) screen.at(20 + x, 12 + y) = under;
        Point at;
        EXPECT_TRUE(FindPictureInImage(screen, t, {}, at)) << under;
        EXPECT_EQ(at, ExpectedAt(t, 20, 12));
    }
}

TEST(FindPicture, UpperRowWinsThenTheLeft) {
    const PictureTemplate t = MakePictureTemplate(Sample);
    PixelImage screen = Busy(200, 100);
    Paste(screen, Sample, 150, 20);
    Paste(screen, Sample, 40, 20);
    Paste(screen, Sample, 5, 60);
    Point at;
    ASSERT_TRUE(FindPictureInImage(screen, t, {}, at));
    EXPECT_EQ(at, ExpectedAt(t, 40, 20));
}

TEST(FindPicture, WholeExtentMustLieInsideTheArea) {
    const PictureTemplate t = MakePictureTemplate(Sample);  // 4 x 3
    PixelImage screen = Busy(40, 30);
    Paste(screen, Sample, 36, 27);  // touches the bottom-right corner
    Point at;
    ASSERT_TRUE(FindPictureInImage(screen, t, {}, at));
    EXPECT_EQ(at, ExpectedAt(t, 36, 27));
    PixelImage small = Busy(3, 3);
    EXPECT_FALSE(FindPictureInImage(small, t, {}, at));
}

TEST(FindPicture, AFindThatClientCoordinatesCannotNameIsNoAnswer) {
    const PictureTemplate t = MakePictureTemplate(Sample);
    PixelImage screen = Busy(40, 30);
    Paste(screen, Sample, 2, 2);
    Point at;
    ASSERT_TRUE(FindPictureInImage(screen, t, {-5, 7, 40, 30}, at));
    EXPECT_EQ(at, (Point{ExpectedAt(t, 2, 2).x - 5, ExpectedAt(t, 2, 2).y + 7}));
    for (const Rect area : {Rect{INT32_MAX - 2, 0, 40, 30}, Rect{0, INT32_MAX, 40, 30}}) {
        at = {3, 3};
        EXPECT_FALSE(FindPictureInImage(screen, t, area, at));
        EXPECT_EQ(at, Point{});
    }
}

TEST(FindPicture, SearchesTheGameWindowAndReturnsClientCoordinates) {
    const PictureTemplate t = MakePictureTemplate(Sample);
    PixelImage screen = Busy(300, 200);
    Paste(screen, Sample, 210, 150);
    GameScreen game(screen);
    Point at;
    ASSERT_TRUE(FindPicture(t, {}, at));
    EXPECT_EQ(at, ExpectedAt(t, 210, 150));
    ASSERT_TRUE(FindPicture(t, {150, 100, 150, 100}, at));
    EXPECT_EQ(at, ExpectedAt(t, 210, 150));
    at = {1, 1};
    EXPECT_FALSE(FindPicture(t, {0, 0, 150, 100}, at));
    EXPECT_EQ(at, Point{});
    GameWindow.store(0);
    EXPECT_FALSE(FindPicture(t, {}, at));
}
