/*
 * Derives the quest steps' rectangles and points from the game window's width and height, read
 * from GameRect on every call so a resized window is followed; GameRect's own x and y are dropped,
 * so all results are relative to the window's top-left corner.
 */
#include "routines/daily/screen_regions.h"

#include "engine/game_globals.h"

namespace {

struct Size {
    int32_t W;
    int32_t H;
};

Size GameSize() {
    const Rect r = GameRect.get();
    return {r.w, r.h};
}

}  // namespace

Rect BottomRightQuarterRect() {
    const auto [W, H] = GameSize();
    return {W / 2, H / 2, W / 2, H / 2};
}

Rect BottomCentreRect() {
    const auto [W, H] = GameSize();
    return {W / 4, H / 2, W / 2, H / 2};
}

Rect CentreRect() {
    const auto [W, H] = GameSize();
    return {W / 4, H / 4, W / 2, H / 2};
}

// Starting at 2 with height H-2 makes the rect end exactly at the window's bottom edge.
Rect LeftHalfRect() {
    const auto [W, H] = GameSize();
    return {2, 2, W / 2, H - 2};
}

Rect TopLeftQuarterRect() {
    const auto [W, H] = GameSize();
    return {2, 2, W / 2, H / 2};
}

Rect PositionXRect() { return {GameSize().W - 150, 130, 40, 25}; }

Rect PositionYRect() { return {GameSize().W - 103, 130, 40, 25}; }

Point PointFromRight(int a, int y) { return {GameSize().W - a, y}; }

Rect RectAt(Point p, int w, int h) { return {p.x, p.y, w, h}; }

// The refresh button of an escort lies at direction 2 from its caption: q {500, 400} with a 106
// and b 80 gives {606, 320}.
Point OffsetPoint(Point p, int direction, int a, int b) {
    switch (direction) {
        case 2: return {p.x + a, p.y - b};
        case 3: return {p.x - a, p.y + b};
        case 4: return {p.x + a, p.y + b};
        default: return {p.x - a, p.y - b};
    }
}
