/*
 * Paints the capture test window's client area with GDI, and builds in memory the masked picture
 * that a capture of that area should read. PaintClient fills the background, then each block in
 * table order, then draws the caption over them. ExpectedClientPicture layers the same parts in
 * the same order, but takes the caption's ink from a separately drawn text picture. A change to
 * Blocks or to the caption's place or colour therefore affects both.
 */
#include "capture/client_picture.h"

#include "support/pictures.h"

namespace capturetest {

platform::FontSpec CaptionFont() {
    platform::FontSpec font;
    font.face = "宋体";
    // This matches the -12 passed to CreateFontW in PaintClient; to GDI, a negative height selects
    // the font by character height rather than cell height.
    font.height = -12;
    return font;
}

void PaintClient(HDC dc) {
    RECT whole{0, 0, ClientWidth, ClientHeight};
    HBRUSH background = CreateSolidBrush(Background);
    FillRect(dc, &whole, background);
    DeleteObject(background);
    // Later blocks paint over earlier ones. ExpectedClientPicture walks the table in the same
    // order, so any overlaps agree.
    for (const Block& block : Blocks) {
        RECT r{block.area.x, block.area.y, block.area.x + block.area.w, block.area.y + block.area.h};
        HBRUSH brush = CreateSolidBrush(block.colour);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
    // Drawn the way the game draws its captions: the same face and size, no smoothing.
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_STROKE_PRECIS,
                             CLIP_STROKE_PRECIS, NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_DONTCARE, L"宋体");
    HGDIOBJ previousFont = SelectObject(dc, font);
    SetTextColor(dc, CaptionColour);
    // The transparent mode lets only the glyph strokes change pixels, so the background under the
    // caption stays as painted.
    int previousMode = SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, CaptionAt.x, CaptionAt.y, CaptionText, int(wcslen(CaptionText)));
    SetBkMode(dc, previousMode);
    // The old font is selected back before the new one is deleted, so the font is never deleted
    // while the DC still holds it.
    SelectObject(dc, previousFont);
    DeleteObject(font);
}

PixelImage ExpectedClientPicture(const PixelImage& captionPicture) {
    PixelImage expected;
    expected.resize(ClientWidth, ClientHeight);
    for (uint32_t& pixel : expected.pixels) pixel = winetest::MaskedPixel(Background);
    for (const Block& block : Blocks)
        for (int y = block.area.y; y < block.area.y + block.area.h; ++y)
            for (int x = block.area.x; x < block.area.x + block.area.w; ++x)
                expected.at(x, y) = winetest::MaskedPixel(block.colour);
    const uint32_t ink = winetest::MaskedPixel(RGB(0xFF, 0, 0));
    for (int y = 0; y < captionPicture.height; ++y)
        for (int x = 0; x < captionPicture.width; ++x) {
            // The text picture draws its text two pixels in, so picture pixel (2,2) lands on
            // client pixel (40,120). Ink falling outside the client is dropped.
            int clientX = CaptionAt.x - 2 + x, clientY = CaptionAt.y - 2 + y;
            if (captionPicture.at(x, y) == ink && clientX >= 0 && clientY >= 0 && clientX < ClientWidth &&
                clientY < ClientHeight)
                expected.at(clientX, clientY) = winetest::MaskedPixel(CaptionColour);
        }
    return expected;
}

}  // namespace capturetest
