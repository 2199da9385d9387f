// Memory surfaces and window contexts of the simulated desktop.
//
// A render into a surface takes the window's picture at that moment but draws none of it: the
// area a capture cuts out of it, or the bits a search reads, are drawn when asked for, and only
// those. A capture of a small area therefore costs that area, not the whole window.
#include "platform/sim/surfaces.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {
namespace {

static_assert(std::endian::native == std::endian::little, "32-bit rows are written as little-endian words");

bool ValidDepth(int bitsPerPixel) { return bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32; }

Rect Intersection(const Rect& a, const Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

Surface* NewMemorySurface(int width, int height, int bitsPerPixel) {
    auto* surface = new Surface;
    surface->bitsPerPixel = bitsPerPixel;
    surface->width = width;
    surface->height = height;
    return surface;
}

// Draws what a not yet drawn surface shows into `out` (its size, every pixel written).
void DrawShown(const Surface& surface, PixelImage& out) {
    const Rect inside =
        Intersection(surface.shownLimit, {surface.shownOrigin.x, surface.shownOrigin.y, surface.width, surface.height});
    if (inside.w != surface.width || inside.h != surface.height)
        std::fill_n(out.pixels.begin(), size_t(out.width) * size_t(out.height), 0u);
    if (inside.w > 0)
        surface.shown->Draw(inside, out, {inside.x - surface.shownOrigin.x, inside.y - surface.shownOrigin.y});
}

// A surface showing part of a window picture, drawn on first need.
Surface* SurfaceShowing(std::shared_ptr<const sim::WindowPicture> picture, Rect area, Rect limit, int bitsPerPixel) {
    Surface* surface = NewMemorySurface(area.w, area.h, bitsPerPixel);
    surface->shownLimit = Intersection(limit, {0, 0, picture->width, picture->height});
    surface->shown = std::move(picture);
    surface->shownOrigin = {area.x, area.y};
    return surface;
}

// Blue, green, red, unused: the pixel as a little-endian word. Eight at a time, in a form the
// compiler turns into vector instructions.
void WriteWords(const uint32_t* __restrict in, uint8_t* __restrict out, int count) {
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        uint32_t words[8];
        for (int k = 0; k < 8; ++k) words[k] = in[x + k] & 0xFFFFFF;
        std::memcpy(out + 4 * size_t(x), words, sizeof words);
    }
    for (; x < count; ++x) {
        const uint32_t word = in[x] & 0xFFFFFF;
        std::memcpy(out + 4 * size_t(x), &word, 4);
    }
}

// The picture reading fills every time: kept per thread so that reads reuse its memory. It
// never shrinks, so that a large read after a small one clears nothing.
PixelImage& ReadingPicture(int width, int height) {
    thread_local PixelImage picture;
    picture.width = width;
    picture.height = height;
    if (picture.pixels.size() < size_t(width) * size_t(height)) picture.pixels.resize(size_t(width) * size_t(height));
    return picture;
}

}  // namespace

PixelImage& SurfacePixels(Surface& surface);

namespace {

// A copy from a window's device context is a copy of the screen: windows lying over the window
// show in it.
void DrawWindowsOver(Surface& copy, WindowHandle window, bool client, Rect area) {
    sim::SimDesktop& desktop = sim::CurrentDesktop();
    Point origin;
    Rect outer;
    if (client) {
        if (!desktop.ClientOrigin(window, origin)) return;
    } else {
        if (!desktop.ScreenRect(window, outer)) return;
        origin = {outer.x, outer.y};
    }
    const Rect onScreen{origin.x + area.x, origin.y + area.y, area.w, area.h};
    const auto over = desktop.WindowsOver(window);
    for (auto it = over.rbegin(); it != over.rend(); ++it) {  // bottom one first
        const Rect hit = Intersection(onScreen, it->screen);
        if (hit.w == 0) continue;
        auto picture = desktop.TakePicture(it->window, true);
        if (!picture) continue;
        PixelImage& pixels = SurfacePixels(copy);
        picture->Draw({hit.x - it->screen.x, hit.y - it->screen.y, hit.w, hit.h}, pixels,
                      {hit.x - onScreen.x, hit.y - onScreen.y});
    }
}

}  // namespace

PixelImage& SurfacePixels(Surface& surface) {
    if (surface.picture.empty() && surface.width > 0 && surface.height > 0) {
        surface.picture.resize(surface.width, surface.height);
        if (surface.shown) DrawShown(surface, surface.picture);
    }
    surface.shown.reset();
    return surface.picture;
}

Surface* CreateMemorySurface(int width, int height, int bitsPerPixel) {
    if (width <= 0 || height <= 0 || !ValidDepth(bitsPerPixel)) return nullptr;
    return NewMemorySurface(width, height, bitsPerPixel);
}

bool RenderWindowInto(Surface* target, WindowHandle window) {
    sim::SimDesktop& desktop = sim::CurrentDesktop();
    if (!target || target->isWindowContext || desktop.RenderFails(window)) return false;
    auto picture = desktop.TakePicture(window, true);
    if (!picture) return false;
    target->picture = PixelImage();
    target->shownLimit = Intersection({0, 0, picture->width, picture->height}, {0, 0, target->width, target->height});
    target->shown = std::move(picture);
    target->shownOrigin = {0, 0};
    return true;
}

Surface* CopySurfaceArea(Surface* source, Rect area) {
    if (!source || area.w <= 0 || area.h <= 0) return nullptr;
    if (source->isWindowContext) {
        sim::SimDesktop& desktop = sim::CurrentDesktop();
        const bool client =
            source->kind == WindowContextKind::Client || source->kind == WindowContextKind::ClientWithOptions;
        auto picture = desktop.TakePicture(source->window, !client);
        if (!picture) return nullptr;
        const Rect whole{0, 0, picture->width, picture->height};
        Surface* copy = SurfaceShowing(std::move(picture), area, whole, desktop.bitsPerPixel());
        DrawWindowsOver(*copy, source->window, client, area);
        return copy;
    }
    if (source->shown) {
        const Rect limit = Intersection(
            source->shownLimit, {source->shownOrigin.x, source->shownOrigin.y, source->width, source->height});
        return SurfaceShowing(source->shown, {source->shownOrigin.x + area.x, source->shownOrigin.y + area.y, area.w, area.h},
                              limit, source->bitsPerPixel);
    }
    Surface* copy = CreateMemorySurface(area.w, area.h, source->bitsPerPixel);
    if (!copy) return nullptr;
    PixelImage& to = SurfacePixels(*copy);
    const PixelImage& from = SurfacePixels(*source);
    const Rect inside = Intersection(area, {0, 0, from.width, from.height});
    for (int y = inside.y; y < inside.y + inside.h; ++y)
        std::copy(from.row(y) + inside.x, from.row(y) + inside.x + inside.w, to.row(y - area.y) + (inside.x - area.x));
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
    if (!surface || surface->isWindowContext || surface->width <= 0 || surface->height <= 0) return false;
    const PixelImage* shown = &surface->picture;
    if (surface->picture.empty()) {
        PixelImage& drawn = ReadingPicture(surface->width, surface->height);
        if (surface->shown) DrawShown(*surface, drawn);
        else std::fill_n(drawn.pixels.begin(), size_t(drawn.width) * size_t(drawn.height), 0u);
        shown = &drawn;
    }
    const PixelImage& p = *shown;
    const int bytesPerPixel = surface->bitsPerPixel / 8;
    out.width = p.width;
    out.height = p.height;
    out.bitsPerPixel = surface->bitsPerPixel;
    out.bytesPerRow = (p.width * bytesPerPixel + 3) & ~3;
    // Every byte is written below, so a reused buffer needs no clearing.
    out.bytes.resize(size_t(out.bytesPerRow) * size_t(p.height));
    for (int y = 0; y < p.height; ++y) {
        uint8_t* row = out.bytes.data() + size_t(y) * size_t(out.bytesPerRow);
        const uint32_t* in = p.row(y);
        if (bytesPerPixel == 4) {
            WriteWords(in, row, p.width);
            continue;
        }
        for (int x = 0; x < p.width; ++x) {
            uint32_t c = in[x];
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
            }
        }
        std::fill(row + size_t(p.width) * size_t(bytesPerPixel), row + out.bytesPerRow, uint8_t(0));  // row padding
    }
    return true;
}

}  // namespace platform
