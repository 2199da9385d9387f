#include "engine/capture.h"

#include <atomic>

#include "engine/activity_log.h"
#include "platform/per_thread.h"

Capture& Capture::operator=(Capture&& other) noexcept {
    if (this != &other) {
        platform::ReleaseSurface(surface_);
        surface_ = other.surface_;
        other.surface_ = nullptr;
    }
    return *this;
}

std::mutex& CaptureLock() {
    static auto* lock = new std::mutex;  // never destroyed: threads may still capture at exit
    return *lock;
}

int DisplayBitsPerPixel() { return platform::DisplayBitsPerPixel(); }

bool WindowArea(platform::WindowHandle window, Rect& area, int mode) {
    area = {};
    if (window == 0 || !platform::IsWindowAlive(window) || platform::IsWindowMinimised(window))
        return false;

    Rect screen;
    if (mode & AreaClient) {
        Rect client;
        Point origin;
        if (!platform::GetClientArea(window, client) || !platform::ClientOriginOnScreen(window, origin))
            return false;
        screen = {origin.x, origin.y, client.w, client.h};
    } else if (!platform::GetWindowScreenRect(window, screen)) {
        return false;
    }

    if (!(mode & AreaScreen)) {
        platform::WindowHandle relativeTo =
            (mode & AreaTopLevel) ? platform::TopLevelWindow(window) : platform::ParentWindow(window);
        Point origin;
        if (relativeTo != 0 && relativeTo != window && platform::ClientOriginOnScreen(relativeTo, origin)) {
            screen.x -= origin.x;
            screen.y -= origin.y;
        }
    }
    area = screen;
    return true;
}

bool WindowHasClientArea(platform::WindowHandle window) {
    Rect client;
    return WindowArea(window, client, AreaClient) && client.w > 0 && client.h > 0;
}

namespace {

// Path 1: the window renders itself into memory, then the client part is cut out.
Capture CaptureByRendering(platform::WindowHandle window, const Rect& area, bool clientOnly) {
    Rect outer;
    if (!WindowArea(window, outer, 0)) return {};

    Capture whole(platform::CreateMemorySurface(outer.w, outer.h, DisplayBitsPerPixel()));
    if (!whole) return {};
    bool rendered;
    {
        std::lock_guard<std::mutex> hold(CaptureLock());
        rendered = platform::RenderWindowInto(whole.get(), window);
    }
    if (!rendered) return {};
    if (!clientOnly) return whole;

    Rect client;
    WindowArea(window, client, AreaClient);
    if (area.w < outer.w && area.h < outer.h) {
        Rect shifted = area;
        shifted.x += client.x - outer.x;
        shifted.y += client.y - outer.y;
        return Capture(platform::CopySurfaceArea(whole.get(), shifted));
    }
    return whole;  // as large as the window: the whole picture, frame included
}

// Path 2: copy from a device context of the window.
Capture CaptureFromWindowContext(platform::WindowHandle window, const Rect& area, bool clientOnly) {
    using Kind = platform::WindowContextKind;
    Rect source = area;
    platform::Surface* context =
        platform::WindowContext(window, clientOnly ? Kind::ClientWithOptions : Kind::WindowWithOptions);
    if (!context) context = platform::WindowContext(window, clientOnly ? Kind::Client : Kind::WholeWindow);
    if (!context && clientOnly) {
        context = platform::WindowContext(window, Kind::WholeWindow);
        Rect client, outer;
        WindowArea(window, client, AreaClient);
        WindowArea(window, outer, 0);
        source.x += client.x - outer.x;
        source.y += client.y - outer.y;
    }
    if (!context) return {};
    Capture copy(platform::CopySurfaceArea(context, source));
    platform::ReleaseSurface(context);
    return copy;
}

// Set once the log has been told that the window is off the display, cleared when its picture
// can be had again: one line for the whole time away, not one per search.
std::atomic<bool> OffScreenTold{false};

// A copy from the window's device context shows only what is on the display.
void TellWhenOffScreen(platform::WindowHandle window) {
    Rect client;
    if (!WindowArea(window, client, AreaClient | AreaScreen)) return;  // minimised: nothing shows anywhere
    const bool onDisplay = client.x >= 0 && client.y >= 0 && client.x + client.w <= platform::DisplayWidth() &&
                           client.y + client.h <= platform::DisplayHeight();
    if (onDisplay) OffScreenTold = false;
    else if (!OffScreenTold.exchange(true)) AppendLog(GameWindowOffScreenLine);
}

}  // namespace

Capture CaptureArea(platform::WindowHandle window, Rect& area, bool clientOnly, bool tryRender) {
    if (area.w == 0 || area.h == 0) {
        Rect client;
        if (window == 0) {
            client = {0, 0, platform::DisplayWidth(), platform::DisplayHeight()};
        } else {
            WindowArea(window, client, AreaClient);
        }
        area = {0, 0, client.w, client.h};
    }

    if (window != 0 && tryRender) {
        Capture rendered = CaptureByRendering(window, area, clientOnly);
        if (rendered) {
            OffScreenTold = false;
            return rendered;
        }
    }
    if (window != 0) TellWhenOffScreen(window);
    return CaptureFromWindowContext(window, area, clientOnly);
}

namespace {
struct CaptureBits {
    platform::BitmapBits bits;
};
}  // namespace

bool ReadPixels(platform::Surface* surface, PixelImage& image) {
    // The raw bits are only a step on the way: their memory is kept per thread and reused by the
    // next capture instead of a frame's worth being allocated and cleared each time.
    platform::BitmapBits& bits = platform::PerThread<CaptureBits>().bits;
    if (!surface || !platform::ReadSurfaceBits(surface, bits)) return false;
    return platform::ConvertBitmapBits(bits, image);
}

bool ReadPixels(const Capture& capture, PixelImage& image) { return ReadPixels(capture.get(), image); }

void ReleaseCapture(Capture& capture) { capture = Capture(); }

bool CaptureImage(platform::WindowHandle window, Rect& area, PixelImage& image) {
    Capture capture = CaptureArea(window, area, true, true);
    return capture && ReadPixels(capture, image) && !image.empty();
}

bool PixelColourAt(platform::WindowHandle window, Point at, uint32_t& colour) {
    colour = 0;
    Rect area{at.x, at.y, 1, 1};
    Capture capture = CaptureArea(window, area, true, true);
    platform::BitmapBits bits;
    if (!capture || !platform::ReadSurfaceBits(capture.get(), bits) || bits.width < 1 || bits.height < 1) return false;
    const uint8_t* p = bits.bytes.data();
    switch (bits.bitsPerPixel) {
        case 32:
        case 24:
            if (bits.bytes.size() < 3) return false;
            colour = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;  // blue, green, red
            return true;
        case 16: {
            if (bits.bytes.size() < 2) return false;
            const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8;  // 5-6-5
            colour = (v & 0x1F) << 3 | (v & 0x7E0) << 5 | (v & 0xF800) << 8;
            return true;
        }
        default: return false;
    }
}
