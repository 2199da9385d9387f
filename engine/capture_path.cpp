/*
 * Tries to picture a window's client area by having the window render itself into a memory surface
 * as large as its outer rect and cutting the client part out, then falls back to a screen copy
 * through CaptureArea with rendering off, returning which path gave a non-empty image.
 */
#include "engine/capture_path.h"

#include <mutex>

#include "engine/capture.h"

CapturePath CaptureClientArea(platform::WindowHandle window, PixelImage& image) {
    image = PixelImage();
    Rect outer, client;
    if (window != 0 && WindowArea(window, outer, 0) && WindowArea(window, client, AreaClient)) {
        Capture whole(platform::CreateMemorySurface(outer.w, outer.h, DisplayBitsPerPixel()));
        bool rendered = false;
        if (whole) {
            std::lock_guard<std::mutex> hold(CaptureLock());
            rendered = platform::RenderWindowInto(whole.get(), window);
        }
        if (rendered) {
            // Client offset inside the outer picture: outer at (100, 50) and client at (108, 81)
            // give (8, 31).
            const Rect inside{client.x - outer.x, client.y - outer.y, client.w, client.h};
            Capture part(platform::CopySurfaceArea(whole.get(), inside));
            if (part && ReadPixels(part, image) && !image.empty()) return CapturePath::Rendered;
        }
    }
    if (window == 0) return CapturePath::None;
    Rect area;  // the whole client area
    Capture copy = CaptureArea(window, area, true, false);
    return copy && ReadPixels(copy, image) && !image.empty() ? CapturePath::ScreenCopy : CapturePath::None;
}
