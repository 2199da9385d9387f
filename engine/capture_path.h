// One picture of the game window's client area, saying which way it was had: the window drew
// itself into memory, or its pixels were copied from the screen (where whatever lies over the
// window, or off the display, shows instead of the game).
#pragma once

#include "platform/platform.h"
#include "platform/types.h"

enum class CapturePath { None, Rendered, ScreenCopy };

// The same two ways CaptureArea tries, in the same order; None when neither gave a picture.
CapturePath CaptureClientArea(platform::WindowHandle window, PixelImage& image);
