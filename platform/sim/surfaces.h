// Drawing surfaces of the simulated desktop, shared by the capture and text files of the backend.
#pragma once

#include <memory>

#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"

namespace platform {

struct Surface {
    bool isWindowContext = false;
    WindowHandle window = 0;
    WindowContextKind kind = WindowContextKind::Client;
    int bitsPerPixel = 32;
    // Memory surfaces: the bitmap's size, and its pixels (full 8-bit channels, quantised to the
    // depth when read), made on first need (SurfacePixels).
    int width = 0;
    int height = 0;
    PixelImage picture;
    // A window rendered into the surface and not drawn yet: the surface shows `shown` from the
    // picture point `shownOrigin` on, inside `shownLimit` (picture coordinates); black elsewhere.
    // Drawing waits until someone reads the pixels, and then covers only what they read.
    std::shared_ptr<const sim::WindowPicture> shown;
    Point shownOrigin;
    Rect shownLimit;
};

// The surface's pixels, drawn now if they were not yet.
PixelImage& SurfacePixels(Surface& surface);

}  // namespace platform
