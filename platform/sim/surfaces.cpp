// Memory surfaces and window contexts of the simulated desktop.
#include "platform/sim/surfaces.h"

#include <algorithm>

#include "platform/sim/sim_desktop.h"

namespace platform {
namespace {

bool ValidDepth(int bitsPerPixel) { return bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32; }

// What a window context shows: the client area or the whole window.
bool ContextPicture(const Surface& context, PixelImage& out) {
    sim::SimDesktop& desktop = sim::CurrentDesktop();
    bool client = context.kind == WindowContextKind::Client || context.kind == WindowContextKind::ClientWithOptions;
    return client ? desktop.RenderClient(context.window, out) : desktop.RenderWindow(context.window, out);
}

}  // namespace

Surface* CreateMemorySurface(int width, int height, int bitsPerPixel) {
    if (width <= 0 || height <= 0 || !ValidDepth(bitsPerPixel)) return nullptr;
    auto* surface = new Surface;
    surface->bitsPerPixel = bitsPerPixel;
    surface->picture.resize(width, height);
    return surface;
}

bool RenderWindowInto(Surface* target, WindowHandle window) {
    sim::SimDesktop& desktop = sim::CurrentDesktop();
    if (!target || target->isWindowContext || desktop.RenderFails(window)) return false;
    PixelImage picture;
    if (!desktop.RenderWindow(window, picture)) return false;
    PixelImage& out = target->picture;
    std::fill(out.pixels.begin(), out.pixels.end(), 0);
    for (int y = 0; y < std::min(out.height, picture.height); ++y)
        std::copy(picture.row(y), picture.row(y) + std::min(out.width, picture.width), out.row(y));
    return true;
}

Surface* CopySurfaceArea(Surface* source, Rect area) {
    if (!source || area.w <= 0 || area.h <= 0) return nullptr;
    PixelImage shown;
    const PixelImage* from = &source->picture;
    int depth = source->bitsPerPixel;
    if (source->isWindowContext) {
        if (!ContextPicture(*source, shown)) return nullptr;
        from = &shown;
        depth = sim::CurrentDesktop().bitsPerPixel();
    }
    Surface* copy = CreateMemorySurface(area.w, area.h, depth);
    if (!copy) return nullptr;
    for (int y = 0; y < area.h; ++y) {
        int sy = area.y + y;
        if (sy < 0 || sy >= from->height) continue;
        for (int x = 0; x < area.w; ++x) {
            int sx = area.x + x;
            if (sx >= 0 && sx < from->width) copy->picture.at(x, y) = from->at(sx, sy);
        }
    }
    return copy;
}

Surface* WindowContext(WindowHandle window, WindowContextKind kind) {
    sim::SimDesktop& desktop = sim::CurrentDesktop();
    if (window == 0 || desktop.ContextFails(window)) return nullptr;
    auto* context = new Surface;
    context->isWindowContext = true;
    context->window = window;
    context->kind = kind;
    context->bitsPerPixel = desktop.bitsPerPixel();
    return context;
}

void ReleaseSurface(Surface* surface) { delete surface; }

bool ReadSurfaceBits(Surface* surface, BitmapBits& out) {
    if (!surface || surface->isWindowContext || surface->picture.empty()) return false;
    const PixelImage& p = surface->picture;
    const int bytesPerPixel = surface->bitsPerPixel / 8;
    out.width = p.width;
    out.height = p.height;
    out.bitsPerPixel = surface->bitsPerPixel;
    out.bytesPerRow = (p.width * bytesPerPixel + 3) & ~3;
    out.bytes.assign(size_t(out.bytesPerRow) * size_t(p.height), 0);
    for (int y = 0; y < p.height; ++y) {
        uint8_t* row = out.bytes.data() + size_t(y) * size_t(out.bytesPerRow);
        for (int x = 0; x < p.width; ++x) {
            uint32_t c = p.at(x, y);
            uint8_t r = uint8_t(c >> 16), g = uint8_t(c >> 8), b = uint8_t(c);
            if (bytesPerPixel == 2) {
                uint16_t v = uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
                row[2 * x] = uint8_t(v);
                row[2 * x + 1] = uint8_t(v >> 8);
            } else {
                uint8_t* px = row + size_t(x) * size_t(bytesPerPixel);
                px[0] = b;
                px[1] = g;
                px[2] = r;
                if (bytesPerPixel == 4) px[3] = 0;
            }
        }
    }
    return true;
}

}  // namespace platform
