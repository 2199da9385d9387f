// Text pictures drawn with GDI: red ink on black, no smoothing, sized and placed by the
// program's rules.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "capture/checks.h"
#include "capture/client_picture.h"
#include "support/check.h"
#include "support/pictures.h"

namespace capturetest {

namespace {

const uint32_t Ink = winetest::MaskedPixel(RGB(0xFF, 0, 0));

PixelImage TextPicture(const platform::FontSpec& font, const std::string& text) {
    return winetest::TakePicture(platform::DrawTextPicture(font, text));
}

bool OnlyInkAndBlack(const PixelImage& picture) {
    for (uint32_t pixel : picture.pixels)
        if (pixel != Ink && pixel != 0) return false;
    return true;
}

struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom inclusive
    bool empty() const { return right < 0; }
};

InkBox InkBoxOf(const PixelImage& picture) {
    InkBox box;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.at(x, y) == Ink) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

std::string SizeOf(const PixelImage& picture) {
    return std::to_string(picture.width) + "x" + std::to_string(picture.height);
}

// Ink starts two pixels in, and the margin added to the measured text (24 across, 12 down) stays
// clear, less the two pixels the text is moved in by.
void CheckMargins(const PixelImage& picture, const platform::FontSpec& font, const std::string& said) {
    InkBox box = InkBoxOf(picture);
    if (!CHECK_SAID(!box.empty(), said)) return;
    CHECK_SAID(box.left >= 2 && box.top >= 2, said);
    CHECK_SAID(box.right < picture.width - 22 + std::abs(font.characterExtra), said + ", ink to column " +
                                                                                   std::to_string(box.right) +
                                                                                   " of " + SizeOf(picture));
    CHECK_SAID(box.bottom < picture.height - 10 + std::abs(font.lineSpacing), said + ", ink to row " +
                                                                                  std::to_string(box.bottom) +
                                                                                  " of " + SizeOf(picture));
}

struct FontVariant {
    const char* name;
    std::function<void(platform::FontSpec&)> apply;
    bool keepsMargins;  // slanted ink may lean past the measured width
};

}  // namespace

void CheckTextPictures() {
    const platform::FontSpec normalFont = CaptionFont();
    const PixelImage normal = TextPicture(normalFont, CaptionTextUtf8);
    if (!CHECK_SAID(!normal.empty(), "no picture for the caption")) return;
    CHECK(OnlyInkAndBlack(normal));
    CheckMargins(normal, normalFont, "normal");

    // Drawn at the display's depth, as the game's pixels are captured.
    platform::Surface* surface = platform::DrawTextPicture(normalFont, CaptionTextUtf8);
    platform::BitmapBits bits;
    CHECK(platform::ReadSurfaceBits(surface, bits) && bits.bitsPerPixel == platform::DisplayBitsPerPixel());
    platform::ReleaseSurface(surface);

    // Every style changes the ink and keeps to red on black.
    const FontVariant variants[] = {
        {"bold", [](platform::FontSpec& f) { f.bold = true; }, true},
        {"italic", [](platform::FontSpec& f) { f.italic = true; }, false},
        {"underline", [](platform::FontSpec& f) { f.underline = true; }, true},
        {"strike-out", [](platform::FontSpec& f) { f.strikeOut = true; }, true},
        {"character extra 3", [](platform::FontSpec& f) { f.characterExtra = 3; }, true},
        {"character extra -3", [](platform::FontSpec& f) { f.characterExtra = -3; }, true},
        {"height -14", [](platform::FontSpec& f) { f.height = -14; }, true},
    };
    for (const FontVariant& variant : variants) {
        platform::FontSpec font = normalFont;
        variant.apply(font);
        PixelImage picture = TextPicture(font, CaptionTextUtf8);
        if (!CHECK_SAID(!picture.empty(), variant.name)) continue;
        CHECK_SAID(OnlyInkAndBlack(picture), variant.name);
        CHECK_SAID(!winetest::DescribeDifference(picture, normal).empty(), std::string(variant.name) + " drew the same");
        if (variant.keepsMargins) CheckMargins(picture, font, variant.name);
    }
    // Extra space between characters widens the picture by at least the extra itself.
    platform::FontSpec spaced = normalFont;
    spaced.characterExtra = 3;
    CHECK_SAID(TextPicture(spaced, CaptionTextUtf8).width >= normal.width + 3, SizeOf(normal));

    // Lines split at CR LF: one line's height (the picture less its 12 extra rows) per line,
    // lineSpacing after each line and once more below the block.
    const int lineHeight = normal.height - 12;
    struct Block {
        const char* text;
        int lineSpacing;
        int lines;
    };
    const Block blocks[] = {
        {"确定\r\n取消", 0, 2}, {"确定\r\n", 0, 2}, {"确定\r\n\r\n取消", 0, 3}, {"确定", 4, 1}, {"确定\r\n取消", 4, 2},
    };
    for (const Block& block : blocks) {
        platform::FontSpec font = normalFont;
        font.lineSpacing = block.lineSpacing;
        PixelImage picture = TextPicture(font, block.text);
        int expectedHeight = block.lines == 1 ? lineHeight + block.lineSpacing + 12
                                              : block.lines * (lineHeight + block.lineSpacing) + block.lineSpacing + 12;
        std::string said = std::to_string(block.lines) + " lines, spacing " + std::to_string(block.lineSpacing) +
                           ": " + SizeOf(picture) + " against one line " + SizeOf(normal);
        CHECK_SAID(picture.width == normal.width && picture.height == expectedHeight, said);
        CHECK_SAID(OnlyInkAndBlack(picture), said);
    }
    // The second line is drawn one line step below the first, and the first line looks the same.
    PixelImage twoLines = TextPicture(normalFont, "确定\r\n取消");
    InkBox box = InkBoxOf(twoLines);
    CHECK_SAID(!box.empty() && box.bottom >= 2 + lineHeight, SizeOf(twoLines));
    if (twoLines.width == normal.width && twoLines.height > normal.height) {
        PixelImage firstLine = winetest::Crop(twoLines, Rect{0, 0, normal.width, 2 + lineHeight});
        std::string difference = winetest::DescribeDifference(
            firstLine, winetest::Crop(normal, Rect{0, 0, normal.width, 2 + lineHeight}));
        CHECK_SAID(difference.empty(), difference);
    }

    // Line spacing moves every later line down by that much, and only those.
    platform::FontSpec widelySpaced = normalFont;
    widelySpaced.lineSpacing = 4;
    InkBox spacedBox = InkBoxOf(TextPicture(widelySpaced, "确定\r\n取消"));
    CHECK_SAID(spacedBox.top == box.top && spacedBox.bottom == box.bottom + 4,
               "ink rows " + std::to_string(spacedBox.top) + ".." + std::to_string(spacedBox.bottom) + " against " +
                   std::to_string(box.top) + ".." + std::to_string(box.bottom));

    // A font file stands for the first font in it, usable only while the picture is drawn. Wine
    // shows the machine's root as drive Z:; scripts/setup.sh installs this font.
    const char fontFile[] = "Z:\\usr\\share\\fonts\\truetype\\wqy\\wqy-zenhei.ttc";
    CHECK_SAID(GetFileAttributesA(fontFile) != INVALID_FILE_ATTRIBUTES, "no fonts-wqy-zenhei on this machine");
    platform::FontSpec byFile = normalFont, byName = normalFont;
    byFile.height = byName.height = -16;
    byFile.face = fontFile;
    byName.face = "WenQuanYi Zen Hei";
    const PixelImage fromFile = TextPicture(byFile, CaptionTextUtf8);
    std::string difference = winetest::DescribeDifference(fromFile, TextPicture(byName, CaptionTextUtf8));
    CHECK_SAID(!fromFile.empty() && difference.empty(), "font file against its face name: " + difference);
    // (An unknown face is not compared here: GDI falls back to the one font that has the glyphs,
    // which on a machine with a single Chinese font is this very font.)

    platform::FontSpec noFace = normalFont;
    noFace.face.clear();
    platform::Surface* none = platform::DrawTextPicture(noFace, CaptionTextUtf8);
    CHECK(none == nullptr);
    platform::ReleaseSurface(none);
}

}  // namespace capturetest
