// The game's user interface as layered elements: boxes with a busy texture, texts in the game's
// face, and the picture crops of resources/. Drawn bottom to top into the window's pixels, and
// hit-tested top to bottom for the mouse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"
#include "sim/text_ink.h"

namespace sim {

struct Element {
    enum class Kind { Box, Text, Picture };
    Kind kind = Kind::Box;
    Rect area;               // Box: the box. Text: x, y of the text cell's top left. Picture: top left
    uint32_t colour = 0;     // Box: base colour. Text: ink colour
    uint32_t texture = 0;    // Box: second colour of the pattern; 0 for a flat box
    std::string text;        // Text: the caption. Picture: the resource file name
    TextStyle style;
    int action = 0;          // what a click on it does (the game's own numbering); 0: nothing
    int index = 0;           // which entry, offer or choice the action is about
};

struct Scene {
    std::vector<Element> elements;
};

Element BoxElement(Rect area, uint32_t colour, uint32_t texture = 0, int action = 0, int index = 0);
Element TextElement(int x, int y, const std::string& text, uint32_t colour, TextStyle style = {}, int action = 0,
                    int index = 0);
Element PictureElement(int x, int y, const std::string& resource, int action = 0, int index = 0);

// Where an element shows on screen: a box's area, a text's ink box, a picture's size.
Rect ElementBounds(const Element& element);
// The centre of a text's ink box, in client coordinates.
Point TextCentre(const Element& element);
// The right end of a text's ink box (to place what follows it).
int TextRight(const Element& element);

// Where drawing the element may change pixels: a box's area, a text's ink box with a pixel around
// it, a picture's size. Empty when it draws nothing.
Rect DrawnArea(const Element& element);
// True when the two elements put the same pixels in the same places (what a click does aside).
bool DrawsAlike(const Element& a, const Element& b);

// Draws the elements bottom to top over what the frame holds.
void RenderScene(const Scene& scene, PixelImage& frame);
// The same, changing only the pixels inside `clip`: each pixel comes out as a whole render
// would leave it.
void RenderSceneArea(const Scene& scene, PixelImage& frame, Rect clip);
// The topmost element with an action under the point, or null.
const Element* HitTest(const Scene& scene, Point at);
// The first text element showing exactly this caption, or null.
const Element* FindCaption(const Scene& scene, const std::string& text);

}  // namespace sim
