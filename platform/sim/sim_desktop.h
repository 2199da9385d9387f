// The simulated desktop: an in-process window tree that the sim backend of platform.h works on.
//
// A test (or the demo) makes a SimDesktop, installs it with DesktopScope, and adds windows with
// a class, a title, a rectangle and a painter that produces the client area's pixels. Messages
// posted to a window are logged and handed to its message handler. Painters and handlers are
// called without the desktop's lock held, so they may call back into the desktop.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/types.h"

namespace sim {

using platform::WindowHandle;

struct PostedMessage {
    int64_t timeMs = 0;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    bool sent = false;  // sent with a time-out rather than posted
};

// Space the frame takes around the client area.
struct FrameInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct WindowSpec {
    WindowHandle parent = 0;  // 0: a top-level window
    std::string className;
    std::string title;
    Rect rect;                // outer rectangle, relative to the parent's client area
    FrameInsets frame;
    uint32_t frameColour = 0x405870;
    bool visible = true;
};

// Fills the client area (already sized, black) with 0x00RRGGBB pixels.
using Painter = std::function<void(PixelImage& client)>;
using MessageHandler = std::function<void(uint32_t message, uintptr_t wParam, intptr_t lParam)>;

class SimDesktop {
public:
    explicit SimDesktop(int width = 1920, int height = 1080, int bitsPerPixel = 32);
    ~SimDesktop();

    WindowHandle AddWindow(const WindowSpec& spec);
    void DestroyWindow(WindowHandle window);  // and its children
    void SetPainter(WindowHandle window, Painter painter);
    void SetMessageHandler(WindowHandle window, MessageHandler handler);

    void MoveWindow(WindowHandle window, const Rect& rect);  // relative to the parent's client area
    void SetMinimised(WindowHandle window, bool minimised);
    void SetVisible(WindowHandle window, bool visible);
    void SetTitle(WindowHandle window, const std::string& title);
    // Fault switches for the two capture paths.
    void SetRenderFails(WindowHandle window, bool fails);
    void SetContextFails(WindowHandle window, bool fails);

    void SetDisplay(int width, int height, int bitsPerPixel);
    int displayWidth() const;
    int displayHeight() const;
    int bitsPerPixel() const;

    std::vector<PostedMessage> Messages(WindowHandle window) const;
    void ClearMessages(WindowHandle window);

    // The window's picture as the render service produces it: frame and client area.
    bool RenderWindow(WindowHandle window, PixelImage& out);
    // Just the client area.
    bool RenderClient(WindowHandle window, PixelImage& out);

    // --- what the platform backend reads
    WindowHandle FirstChild(WindowHandle parent) const;
    WindowHandle NextSibling(WindowHandle window) const;
    WindowHandle Parent(WindowHandle window) const;
    bool Alive(WindowHandle window) const;
    std::string ClassName(WindowHandle window) const;
    std::string Title(WindowHandle window) const;
    bool Visible(WindowHandle window) const;
    bool Minimised(WindowHandle window) const;
    bool RenderFails(WindowHandle window) const;
    bool ContextFails(WindowHandle window) const;
    bool ScreenRect(WindowHandle window, Rect& out) const;
    bool ClientSize(WindowHandle window, Rect& out) const;
    bool ClientOrigin(WindowHandle window, Point& out) const;
    bool Deliver(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam, bool sent);

private:
    struct Window;
    Window* Find(WindowHandle window) const;
    bool ScreenRectLocked(const Window* w, Rect& out) const;
    bool Paint(WindowHandle window, bool withFrame, PixelImage& out);

    mutable std::recursive_mutex lock_;
    std::map<WindowHandle, std::unique_ptr<Window>> windows_;
    std::vector<WindowHandle> topLevel_;
    WindowHandle nextHandle_ = 0x10010;
    int width_;
    int height_;
    int bitsPerPixel_;
};

// The desktop the platform functions work on. Without one installed they see an empty desktop.
SimDesktop& CurrentDesktop();

class DesktopScope {
public:
    explicit DesktopScope(SimDesktop& desktop);
    ~DesktopScope();
    DesktopScope(const DesktopScope&) = delete;
    DesktopScope& operator=(const DesktopScope&) = delete;

private:
    SimDesktop* previous_;
};

}  // namespace sim
