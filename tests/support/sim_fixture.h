// Small helpers for tests on the simulated desktop.
#pragma once

#include <functional>

#include "platform/sim/sim_desktop.h"

namespace testing_support {

// A desktop with one framed top-level window whose client area the test paints.
struct OneWindowDesktop {
    sim::SimDesktop desktop;
    sim::DesktopScope scope{desktop};
    platform::WindowHandle window = 0;

    explicit OneWindowDesktop(int clientWidth = 200, int clientHeight = 120, int bitsPerPixel = 32)
        : desktop(1920, 1080, bitsPerPixel) {
        sim::WindowSpec shape;
        shape.className = "TestWindow";
        shape.title = "test";
        shape.frame = {4, 24, 4, 4};
        shape.rect = {100, 50, clientWidth + 8, clientHeight + 28};
        window = desktop.AddWindow(shape);
    }

    void Paint(std::function<void(PixelImage&)> painter) { desktop.SetPainter(window, std::move(painter)); }
};

}  // namespace testing_support
