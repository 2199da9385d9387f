// Memory surfaces of every depth the reader knows, read back through the backend and the
// shared depth conversion.
#include <string>

#include "capture/checks.h"
#include "capture/client_picture.h"
#include "platform/win32/surface.h"
#include "support/check.h"
#include "support/pictures.h"

namespace capturetest {

namespace {

// An odd width, so that 16- and 24-bit rows need padding to whole words.
constexpr int SurfaceWidth = 13;
constexpr int SurfaceHeight = 5;
// This splits the 13 columns into 6 on the left and 7 on the right.
constexpr int SplitColumn = 6;
constexpr COLORREF RightColour = RGB(0xFF, 0x80, 0x08);

// The RECT right edges are exclusive, so `left` covers columns 0 to 5 and `right` covers columns 6
// to 12.
void PaintHalves(platform::Surface* surface) {
    RECT left{0, 0, SplitColumn, SurfaceHeight}, right{SplitColumn, 0, SurfaceWidth, SurfaceHeight};
    HBRUSH leftBrush = CreateSolidBrush(CloseColourLowBits), rightBrush = CreateSolidBrush(RightColour);
    FillRect(surface->dc, &left, leftBrush);
    FillRect(surface->dc, &right, rightBrush);
    DeleteObject(leftBrush);
    DeleteObject(rightBrush);
}

PixelImage ExpectedHalves() {
    PixelImage expected;
    expected.resize(SurfaceWidth, SurfaceHeight);
    for (int y = 0; y < SurfaceHeight; ++y)
        for (int x = 0; x < SurfaceWidth; ++x)
            expected.at(x, y) = winetest::MaskedPixel(x < SplitColumn ? CloseColourLowBits : RightColour);
    return expected;
}

// Any failure is reported with its depth. If the surface cannot be made, nothing else is checked,
// since every later step needs it.
void CheckDepth(int depth) {
    const std::string said = "depth " + std::to_string(depth);
    platform::Surface* surface = platform::CreateMemorySurface(SurfaceWidth, SurfaceHeight, depth);
    if (!CHECK_SAID(surface != nullptr, said)) return;
    PaintHalves(surface);

    platform::BitmapBits bits;
    CHECK_SAID(platform::ReadSurfaceBits(surface, bits), said);
    CHECK_SAID(bits.width == SurfaceWidth && bits.height == SurfaceHeight, said);
    CHECK_SAID(bits.bitsPerPixel == depth, said + ", read " + std::to_string(bits.bitsPerPixel));
    // Each row must be padded to the next 4-byte boundary and no further. At depth 16, 13 pixels
    // take 26 bytes, so the row is 28. At depth 24, they take 39 bytes, so the row is 40. At depth
    // 32, they take 52 bytes, which needs no padding.
    CHECK_SAID(bits.bytesPerRow % 4 == 0 && bits.bytesPerRow >= SurfaceWidth * depth / 8 &&
                   bits.bytesPerRow < SurfaceWidth * depth / 8 + 4,
               said + ", row of " + std::to_string(bits.bytesPerRow) + " bytes");
    CHECK_SAID(bits.bytes.size() == size_t(bits.bytesPerRow) * SurfaceHeight, said);

    PixelImage picture;
    CHECK_SAID(platform::ConvertBitmapBits(bits, picture), said);
    // The expected colours pass through MaskedPixel, the same form the converted picture is
    // compared in.
    std::string difference = winetest::DescribeDifference(picture, ExpectedHalves());
    CHECK_SAID(difference.empty(), said + ": " + difference);

    // A copied area keeps the source's depth and its pixels, shifted to the copy's origin.
    Rect area{SplitColumn - 2, 1, 5, 3};
    // The area {4,1,5,3} covers columns 4 to 8, across the split. It therefore holds two
    // left-colour columns and three right-colour columns.
    PixelImage copied = winetest::TakePicture(platform::CopySurfaceArea(surface, area));
    difference = winetest::DescribeDifference(copied, winetest::Crop(ExpectedHalves(), area));
    CHECK_SAID(difference.empty(), said + ", copy: " + difference);
    platform::ReleaseSurface(surface);
}

}  // namespace

void CheckMemorySurfaces() {
    // The depths 16, 24 and 32 are each checked in turn.
    for (int depth : {16, 24, 32}) CheckDepth(depth);

    // A new surface reads black everywhere, whatever the memory held before.
    PixelImage blank = winetest::TakePicture(platform::CreateMemorySurface(7, 3, platform::DisplayBitsPerPixel()));
    CHECK(blank.width == 7 && blank.height == 3);
    // Starting from false when the picture is empty keeps a failed capture from passing as all
    // black.
    bool allBlack = !blank.empty();
    for (uint32_t pixel : blank.pixels) allBlack = allBlack && pixel == 0;
    CHECK(allBlack);

    struct Refused {
        int width, height, depth;
    };
    // A zero or negative size, or a depth of 0, must each give no surface. The result is still
    // released, which covers ReleaseSurface's handling of null.
    for (Refused bad : {Refused{0, 5, 32}, Refused{5, 0, 32}, Refused{-3, 5, 32}, Refused{5, 5, 0}}) {
        platform::Surface* surface = platform::CreateMemorySurface(bad.width, bad.height, bad.depth);
        CHECK_SAID(surface == nullptr, std::to_string(bad.width) + "x" + std::to_string(bad.height) + " at " +
                                           std::to_string(bad.depth) + " bits");
        platform::ReleaseSurface(surface);
    }

    platform::Surface* source = platform::CreateMemorySurface(8, 8, platform::DisplayBitsPerPixel());
    // A zero-width, zero-height or negative-width area must each be refused, on a source that does
    // exist.
    for (Rect bad : {Rect{0, 0, 0, 4}, Rect{0, 0, 4, 0}, Rect{1, 1, -2, 3}}) {
        platform::Surface* copy = platform::CopySurfaceArea(source, bad);
        CHECK_SAID(copy == nullptr, winetest::Describe(bad));
        platform::ReleaseSurface(copy);
    }
    platform::ReleaseSurface(source);
    // A null source gives no copy rather than a copy of nothing.
    CHECK(platform::CopySurfaceArea(nullptr, Rect{0, 0, 4, 4}) == nullptr);
    platform::ReleaseSurface(nullptr);  // must be ignored
}

}  // namespace capturetest
