// The screen regions and point helpers of the quest-panel steps, rebuilt from the game window's
// current size (GameRect w and h) at each use; halves and offsets truncate toward zero.
#pragma once

#include "platform/types.h"

Rect BottomRightQuarterRect();  // {W/2, H/2, W/2, H/2}: dialog buttons
Rect BottomCentreRect();        // {W/4, H/2, W/2, H/2}: NPC dialogs
Rect CentreRect();              // {W/4, H/4, W/2, H/2}: centre pop-ups
Rect LeftHalfRect();            // {2, 2, W/2, H-2}: left-side icons
Rect TopLeftQuarterRect();      // {2, 2, W/2, H/2}: character panel
Rect PositionXRect();           // {W-150, 130, 40, 25}: the character's map x read-out
Rect PositionYRect();           // {W-103, 130, 40, 25}: the character's map y read-out

// {W - a, y}: a point measured from the window's right edge.
Point PointFromRight(int a, int y);
// {p.x, p.y, w, h}.
Rect RectAt(Point p, int w, int h);
// direction 1: {x - a, y - b}; 2: {x + a, y - b}; 3: {x - a, y + b}; 4: {x + a, y + b};
// any other direction behaves as 1.
Point OffsetPoint(Point p, int direction, int a, int b);
