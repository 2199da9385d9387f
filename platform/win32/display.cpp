// Size and colour depth of the primary display's current mode.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/gdi_handles.h"

namespace platform {

namespace {

// Fills mode with the primary display's current settings, and dmSize must be set before the query.
// Returns false when the query fails.
bool CurrentDisplayMode(DEVMODEW& mode) {
    mode = DEVMODEW{};
    mode.dmSize = sizeof mode;
    return EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) != 0;
}

}  // namespace

int DisplayWidth() {
    DEVMODEW mode;
    // Falls back to the system metric when the mode query fails or reports zero; DisplayHeight
    // does the same.
    if (CurrentDisplayMode(mode) && mode.dmPelsWidth > 0) return int(mode.dmPelsWidth);
    return GetSystemMetrics(SM_CXSCREEN);
}

int DisplayHeight() {
    DEVMODEW mode;
    if (CurrentDisplayMode(mode) && mode.dmPelsHeight > 0) return int(mode.dmPelsHeight);
    return GetSystemMetrics(SM_CYSCREEN);
}

int DisplayBitsPerPixel() {
    DEVMODEW mode;
    if (CurrentDisplayMode(mode) && mode.dmBitsPerPel > 0) return int(mode.dmBitsPerPel);
    // The last fallback reads the depth from the screen's device context, and gives 0 when that
    // context cannot be obtained.
    win32::ScreenContext screen;
    return screen.get() ? GetDeviceCaps(screen.get(), BITSPIXEL) : 0;
}

}  // namespace platform
