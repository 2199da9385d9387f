// Drawing surfaces of the simulated desktop, shared by the capture and text files of the backend.
#pragma once

#include "platform/platform.h"

namespace platform {

struct Surface {
    bool isWindowContext = false;
    WindowHandle window = 0;
    WindowContextKind kind = WindowContextKind::Client;
    int bitsPerPixel = 32;
    PixelImage picture;  // memory surfaces: full 8-bit channels; quantised to the depth when read
};

}  // namespace platform
