// A frame kept from one picture of the game to the next. A new scene is compared with the one
// the frame shows, element by element: only where they differ does the frame go stale, and a
// stale part is redrawn only when someone asks for the pixels there. Whatever the elements are,
// the pixels asked for come out as a whole render of the scene on black would leave them.
#pragma once

#include <memory>
#include <vector>

#include "platform/types.h"
#include "sim/scene.h"

namespace sim {

struct Canvas {
    std::shared_ptr<const Scene> scene;  // what the frame shows outside the stale parts
    PixelImage frame;
    std::vector<Rect> stale;
};

// Draws `area` of the scene at this frame size into `out` with its top left at `at`. The area
// must lie inside the frame.
void DrawSceneArea(Canvas& canvas, const std::shared_ptr<const Scene>& scene, int width, int height, const Rect& area,
                   PixelImage& out, Point at);

}  // namespace sim
