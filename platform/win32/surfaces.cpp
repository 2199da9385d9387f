// Capture surfaces: memory contexts with bitmaps, window device contexts, and the copies and
// window renderings between them.
#include "platform/win32/surface.h"

#include "platform/win32/gdi_handles.h"

namespace platform {

namespace win32 {

namespace {

// Captures are read in the display's format, so a bitmap of the display's depth is the kind the
// screen makes. Other depths (only ever asked for by tests of the readers) are device-independent
// bitmaps, as a context compatible with the screen takes no other kind of another depth.
HBITMAP BitmapOfDepth(HDC reference, int width, int height, int bitsPerPixel) {
    if (bitsPerPixel <= 0 || bitsPerPixel == GetDeviceCaps(reference, BITSPIXEL))
        return CreateCompatibleBitmap(reference, width, height);
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = WORD(bitsPerPixel);
    info.header.biCompression = BI_RGB;
    if (bitsPerPixel == 16) {  // 5-6-5, the layout 16-bit displays use
        info.header.biCompression = BI_BITFIELDS;
        info.masks[0] = 0xF800;
        info.masks[1] = 0x07E0;
        info.masks[2] = 0x001F;
    }
    void* bits = nullptr;
    return CreateDIBSection(reference, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
}

}  // namespace

Surface* NewMemorySurface(HDC compatibleWith, int width, int height, int bitsPerPixel, bool black) {
    if (width <= 0 || height <= 0) return nullptr;
    ScreenContext screen;
    HDC reference = compatibleWith ? compatibleWith : screen.get();
    if (!reference) return nullptr;

    OwnedMemoryContext dc(CreateCompatibleDC(reference));
    if (!dc.get()) return nullptr;
    OwnedGdiObject<HBITMAP> bitmap(BitmapOfDepth(reference, width, height, bitsPerPixel));
    if (!bitmap.get()) return nullptr;
    HGDIOBJ previous = SelectObject(dc.get(), bitmap.get());
    if (!previous || previous == HGDI_ERROR) return nullptr;
    // New bitmaps hold undefined bits; a surface starts black so that unpainted parts read the same
    // every time.
    if (black) PatBlt(dc.get(), 0, 0, width, height, BLACKNESS);

    auto* surface = new Surface;
    surface->dc = dc.release();
    surface->bitmap = bitmap.release();
    surface->previousBitmap = previous;
    return surface;
}

}  // namespace win32

Surface* CreateMemorySurface(int width, int height, int bitsPerPixel) {
    if (bitsPerPixel <= 0) return nullptr;
    return win32::NewMemorySurface(nullptr, width, height, bitsPerPixel);
}

namespace {

// A colour no game fills a whole window with; a picture still showing it everywhere after the
// window was asked to render was not drawn at all.
constexpr COLORREF UntouchedColour = RGB(0xF8, 0x08, 0xF8);
constexpr int UntouchedSamples = 8;  // per direction

void FillUntouched(HDC dc, int width, int height) {
    HBRUSH brush = CreateSolidBrush(UntouchedColour);
    if (!brush) return;
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
}

// True when every sample of a grid over the picture still holds the fill colour (as the surface's
// depth stores it, read back at the origin before rendering).
bool StillUntouched(HDC dc, int width, int height, COLORREF stored) {
    for (int i = 0; i < UntouchedSamples; ++i)
        for (int j = 0; j < UntouchedSamples; ++j) {
            const int x = (2 * i + 1) * width / (2 * UntouchedSamples);
            const int y = (2 * j + 1) * height / (2 * UntouchedSamples);
            if (GetPixel(dc, x, y) != stored) return false;
        }
    return true;
}

}  // namespace

// PrintWindow can report success without drawing anything (a window of another process under
// some systems): that counts as a failed render, so that the caller copies from the screen instead.
bool RenderWindowInto(Surface* target, WindowHandle window) {
    if (!target || !target->dc || !target->bitmap || !IsWindow(win32::ToHwnd(window))) return false;
    BITMAP description{};
    if (!GetObjectW(target->bitmap, sizeof(description), &description)) return false;
    FillUntouched(target->dc, description.bmWidth, description.bmHeight);
    GdiFlush();
    const COLORREF stored = GetPixel(target->dc, 0, 0);
    bool rendered = PrintWindow(win32::ToHwnd(window), target->dc, 0) != 0;
    GdiFlush();
    if (rendered && StillUntouched(target->dc, description.bmWidth, description.bmHeight, stored)) rendered = false;
    return rendered;
}

namespace {

// Where (0, 0) of a window context lies on the screen.
POINT ContextOriginOnScreen(const Surface& context) {
    if (context.wholeWindow) {
        RECT outer{};
        GetWindowRect(context.window, &outer);
        return {outer.left, outer.top};
    }
    POINT origin{0, 0};
    ClientToScreen(context.window, &origin);
    return origin;
}

// Some systems refuse to copy from the context of a window of another process; what the window
// shows on screen is the same picture.
bool CopyFromScreenInstead(const Surface& context, HDC target, Rect area) {
    if (!context.window) return false;
    const POINT origin = ContextOriginOnScreen(context);
    HDC screen = GetDC(nullptr);
    if (!screen) return false;
    const bool copied = StretchBlt(target, 0, 0, area.w, area.h, screen, origin.x + area.x, origin.y + area.y, area.w,
                                   area.h, SRCCOPY) != 0;
    ReleaseDC(nullptr, screen);
    return copied;
}

}  // namespace

namespace {

// Whether `area` lies wholly on the bitmap of a memory surface, so that a copy of it paints every
// pixel of the copy (each capture's crop: the picture is not filled black first for nothing).
bool InsideBitmap(const Surface& source, Rect area) {
    BITMAP description{};
    if (source.window || !source.bitmap || !GetObjectW(source.bitmap, sizeof description, &description)) return false;
    return area.x >= 0 && area.y >= 0 && int64_t(area.x) + area.w <= description.bmWidth &&
           int64_t(area.y) + area.h <= description.bmHeight;
}

}  // namespace

Surface* CopySurfaceArea(Surface* source, Rect area) {
    if (!source || !source->dc || area.w <= 0 || area.h <= 0) return nullptr;
    Surface* copy = win32::NewMemorySurface(source->dc, area.w, area.h, 0, !InsideBitmap(*source, area));
    if (!copy) return nullptr;
    if (!StretchBlt(copy->dc, 0, 0, area.w, area.h, source->dc, area.x, area.y, area.w, area.h, SRCCOPY) &&
        !CopyFromScreenInstead(*source, copy->dc, area)) {
        ReleaseSurface(copy);
        return nullptr;
    }
    GdiFlush();
    return copy;
}

Surface* WindowContext(WindowHandle window, WindowContextKind kind) {
    HWND hwnd = win32::ToHwnd(window);
    if (!IsWindow(hwnd)) return nullptr;
    HDC dc = nullptr;
    switch (kind) {
    case WindowContextKind::ClientWithOptions: dc = GetDCEx(hwnd, nullptr, DCX_CACHE); break;
    case WindowContextKind::WindowWithOptions: dc = GetDCEx(hwnd, nullptr, DCX_WINDOW | DCX_CACHE); break;
    case WindowContextKind::Client: dc = GetDC(hwnd); break;
    case WindowContextKind::WholeWindow: dc = GetWindowDC(hwnd); break;
    }
    if (!dc) return nullptr;
    auto* surface = new Surface;
    surface->dc = dc;
    surface->window = hwnd;
    surface->wholeWindow = kind == WindowContextKind::WindowWithOptions || kind == WindowContextKind::WholeWindow;
    return surface;
}

void ReleaseSurface(Surface* surface) {
    if (!surface) return;
    if (surface->window) {
        ReleaseDC(surface->window, surface->dc);
    } else {
        if (surface->previousBitmap) SelectObject(surface->dc, surface->previousBitmap);
        if (surface->bitmap) DeleteObject(surface->bitmap);
        if (surface->dc) DeleteDC(surface->dc);
    }
    delete surface;
}

}  // namespace platform
