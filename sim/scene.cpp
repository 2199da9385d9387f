#include "sim/scene.h"

#include "sim/picture_files.h"

namespace sim {
namespace {

// Grain of the busy boxes: a fixed scatter of the two colours and their mix, so text sits on
// something a search cannot mistake for flat paint.
uint32_t TexturePixel(uint32_t base, uint32_t texture, int x, int y) {
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    h ^= h >> 13;
    switch (h % 5) {
        case 0: return texture;
        case 1: return ((base & 0xFEFEFE) >> 1) + ((texture & 0xFEFEFE) >> 1);
        default: return base;
    }
}

void FillBox(PixelImage& frame, const Element& e) {
    const int x0 = std::max(0, e.area.x), y0 = std::max(0, e.area.y);
    const int x1 = std::min(frame.width, e.area.x + e.area.w), y1 = std::min(frame.height, e.area.y + e.area.h);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            frame.at(x, y) = e.texture ? TexturePixel(e.colour, e.texture, x, y) : e.colour;
}

bool Inside(const PixelImage& frame, int x, int y) { return x >= 0 && y >= 0 && x < frame.width && y < frame.height; }

void DrawText(PixelImage& frame, const Element& e) {
    auto ink = TextInkFor(e.text, e.style);
    if (ink->box.w == 0) return;
    const int ox = e.area.x - 2, oy = e.area.y - 2;  // the rasteriser's two-pixel margin
    const Rect& b = ink->box;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x)
            if (ink->on(x, y) && Inside(frame, ox + x, oy + y)) frame.at(ox + x, oy + y) = e.colour;
    // Around the ink the background must never read as the ink's colour, or the text would not
    // stand out from it: nudge any such pixel one step darker (or lighter for near-black ink).
    const uint32_t masked = e.colour & ColourMask;
    const uint32_t nudged = (masked & 0xF0F0F0) == masked && masked >= 0x101010 ? masked - 0x080808 : masked + 0x080808;
    for (int y = b.y - 1; y <= b.y + b.h; ++y)
        for (int x = b.x - 1; x <= b.x + b.w; ++x) {
            const bool isInk = x >= 0 && y >= 0 && x < ink->width && y < ink->height && ink->on(x, y);
            if (!isInk && Inside(frame, ox + x, oy + y) && (frame.at(ox + x, oy + y) & ColourMask) == masked)
                frame.at(ox + x, oy + y) = nudged;
        }
}

void DrawPicture(PixelImage& frame, const Element& e) {
    PixelImage picture;
    if (!LoadResourcePicture(e.text, picture)) return;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.at(x, y) != 0 && Inside(frame, e.area.x + x, e.area.y + y))  // black is see-through
                frame.at(e.area.x + x, e.area.y + y) = picture.at(x, y);
}

}  // namespace

Element BoxElement(Rect area, uint32_t colour, uint32_t texture, int action, int index) {
    Element e;
    e.kind = Element::Kind::Box;
    e.area = area;
    e.colour = colour;
    e.texture = texture;
    e.action = action;
    e.index = index;
    return e;
}

Element TextElement(int x, int y, const std::string& text, uint32_t colour, TextStyle style, int action, int index) {
    Element e;
    e.kind = Element::Kind::Text;
    e.area = {x, y, 0, 0};
    e.text = text;
    e.colour = colour;
    e.style = style;
    e.action = action;
    e.index = index;
    return e;
}

Element PictureElement(int x, int y, const std::string& resource, int action, int index) {
    Element e;
    e.kind = Element::Kind::Picture;
    e.area = {x, y, 0, 0};
    e.text = resource;
    e.action = action;
    e.index = index;
    return e;
}

Rect ElementBounds(const Element& e) {
    switch (e.kind) {
        case Element::Kind::Box: return e.area;
        case Element::Kind::Text: {
            auto ink = TextInkFor(e.text, e.style);
            return {e.area.x - 2 + ink->box.x, e.area.y - 2 + ink->box.y, ink->box.w, ink->box.h};
        }
        case Element::Kind::Picture: {
            PixelImage picture;
            LoadResourcePicture(e.text, picture);
            return {e.area.x, e.area.y, picture.width, picture.height};
        }
    }
    return {};
}

Point TextCentre(const Element& e) {
    const Rect b = ElementBounds(e);
    return {b.x + b.w / 2, b.y + b.h / 2};
}

int TextRight(const Element& e) {
    const Rect b = ElementBounds(e);
    return b.x + b.w;
}

void RenderScene(const Scene& scene, PixelImage& frame) {
    for (const Element& e : scene.elements) {
        switch (e.kind) {
            case Element::Kind::Box: FillBox(frame, e); break;
            case Element::Kind::Text: DrawText(frame, e); break;
            case Element::Kind::Picture: DrawPicture(frame, e); break;
        }
    }
}

const Element* HitTest(const Scene& scene, Point at) {
    for (auto e = scene.elements.rbegin(); e != scene.elements.rend(); ++e) {
        if (e->action == 0 && e->kind != Element::Kind::Box) continue;
        Rect b = ElementBounds(*e);
        if (e->kind != Element::Kind::Box) b = {b.x - 3, b.y - 3, b.w + 6, b.h + 6};  // small targets get slack
        if (at.x < b.x || at.y < b.y || at.x >= b.x + b.w || at.y >= b.y + b.h) continue;
        return e->action ? &*e : nullptr;  // a plain box is opaque to the mouse
    }
    return nullptr;
}

const Element* FindCaption(const Scene& scene, const std::string& text) {
    for (const Element& e : scene.elements)
        if (e.kind == Element::Kind::Text && e.text == text) return &e;
    return nullptr;
}

}  // namespace sim
