// Pictures of the game window: capture an area of a window into a memory surface, read it as a
// masked PixelImage, give the surface back.
#pragma once

#include <mutex>

#include "platform/platform.h"
#include "platform/types.h"

// A captured area: owns the memory surface until ReleaseCapture or destruction, so a surface is
// given back on every path, also when a thread unwinds from inside a search.
class Capture {
public:
    Capture() = default;
    explicit Capture(platform::Surface* surface) : surface_(surface) {}
    Capture(Capture&& other) noexcept : surface_(other.surface_) { other.surface_ = nullptr; }
    Capture& operator=(Capture&& other) noexcept;
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    ~Capture() { platform::ReleaseSurface(surface_); }

    platform::Surface* get() const { return surface_; }
    explicit operator bool() const { return surface_ != nullptr; }

private:
    platform::Surface* surface_ = nullptr;
};

// Serialises the render-into-memory step; created on first use, never destroyed.
std::mutex& CaptureLock();

int DisplayBitsPerPixel();

// Flags of WindowArea's mode.
enum WindowAreaMode : int {
    AreaScreen = 1,     // keep screen coordinates
    AreaTopLevel = 2,   // without AreaScreen: relative to the top-level ancestor's client area
    AreaClient = 4,     // the client rectangle instead of the outer window rectangle
};

// The window's position and size; false and an all-zero rect when the window cannot be read or
// is minimised.
bool WindowArea(platform::WindowHandle window, Rect& area, int mode);

// True for a live, not minimised window with a client area to show: what a capture needs of the
// window itself, asked without taking its picture.
bool WindowHasClientArea(platform::WindowHandle window);

// Captures `area` of the window. An empty area becomes the whole client area, written back.
// When the window does not render itself, its picture is copied from what the screen shows: a
// window whose client area lies off the display then cannot be captured, which the activity log
// is told once (GameWindowOffScreenLine) until the window's picture can be had again.
Capture CaptureArea(platform::WindowHandle window, Rect& area, bool clientOnly, bool tryRender);

constexpr const char* GameWindowOffScreenLine = "游戏窗口在屏幕之外，无法截取游戏画面";

bool ReadPixels(const Capture& capture, PixelImage& image);
bool ReadPixels(platform::Surface* surface, PixelImage& image);

void ReleaseCapture(Capture& capture);

// Capture, read and release in one step, as every search does. `area` receives the whole
// client area when it was empty.
bool CaptureImage(platform::WindowHandle window, Rect& area, PixelImage& image);

// The colour 0x00RRGGBB of one pixel of the client area as the window shows it, not masked (a
// 16-bit display's channels widened to eight bits); false when it cannot be captured.
bool PixelColourAt(platform::WindowHandle window, Point at, uint32_t& colour);
