// Reading a memory surface's bitmap as raw rows, top-down, in the bitmap's own depth.
#include "platform/win32/surface.h"

namespace platform {

namespace {

// A bitmap header followed by room for the three channel masks of 16-bit rows.
struct BitmapInfoWithMasks {
    BITMAPINFOHEADER header;
    DWORD masks[3];
};

bool HasMasks(const DWORD masks[3], DWORD red, DWORD green, DWORD blue) {
    return masks[0] == red && masks[1] == green && masks[2] == blue;
}

// 16-bit rows reach the caller as 5-6-5. GetDIBits may answer with the bitmap's own layout
// instead of the one asked for (Wine's 16-bit displays keep 5-5-5 bitmaps); that layout is
// widened here, any other fails.
bool MakeRows565(const DWORD masks[3], int width, int bytesPerRow, std::vector<uint8_t>& bytes) {
    if (HasMasks(masks, 0xF800, 0x07E0, 0x001F)) return true;
    if (!HasMasks(masks, 0x7C00, 0x03E0, 0x001F)) return false;
    for (size_t row = 0; row + size_t(bytesPerRow) <= bytes.size(); row += size_t(bytesPerRow)) {
        uint8_t* pixel = bytes.data() + row;
        for (int x = 0; x < width; ++x, pixel += 2) {
            uint32_t v = uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8;
            uint32_t widened = (v & 0x7C00) << 1 | (v & 0x03E0) << 1 | (v & 0x001F);
            pixel[0] = uint8_t(widened);
            pixel[1] = uint8_t(widened >> 8);
        }
    }
    return true;
}

}  // namespace

bool ReadSurfaceBits(Surface* surface, BitmapBits& out) {
    out = BitmapBits();
    if (!surface || !surface->dc || surface->window) return false;
    auto bitmap = static_cast<HBITMAP>(GetCurrentObject(surface->dc, OBJ_BITMAP));
    if (!bitmap) return false;
    BITMAP description{};
    if (GetObjectW(bitmap, sizeof description, &description) != int(sizeof description)) return false;
    const int depth = description.bmBitsPixel;
    if (depth != 16 && depth != 24 && depth != 32) return false;
    if (description.bmWidth <= 0 || description.bmHeight <= 0) return false;

    BitmapInfoWithMasks info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = description.bmWidth;
    info.header.biHeight = -description.bmHeight;  // negative: rows top-down
    info.header.biPlanes = 1;
    info.header.biBitCount = WORD(depth);
    if (depth == 16) {
        info.header.biCompression = BI_BITFIELDS;
        info.masks[0] = 0xF800;
        info.masks[1] = 0x07E0;
        info.masks[2] = 0x001F;
    } else {
        info.header.biCompression = BI_RGB;
    }

    const int bytesPerRow = ((description.bmWidth * depth + 31) / 32) * 4;
    std::vector<uint8_t> bytes(size_t(bytesPerRow) * size_t(description.bmHeight));
    // The bitmap is read while deselected, as GetDIBits asks; the surface gets it back right after.
    HGDIOBJ held = surface->previousBitmap ? SelectObject(surface->dc, surface->previousBitmap) : nullptr;
    int rows = GetDIBits(surface->dc, bitmap, 0, UINT(description.bmHeight), bytes.data(),
                         reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    if (held && held != HGDI_ERROR) SelectObject(surface->dc, bitmap);
    if (rows != description.bmHeight) return false;
    if (depth == 16 && !MakeRows565(info.masks, description.bmWidth, bytesPerRow, bytes)) return false;

    out.width = description.bmWidth;
    out.height = description.bmHeight;
    out.bitsPerPixel = depth;
    out.bytesPerRow = bytesPerRow;
    out.bytes = std::move(bytes);
    return true;
}

}  // namespace platform
