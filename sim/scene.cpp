/*
 * Draws a scene's elements into a pixel frame in list order, and answers layout and mouse
 * questions about them. Boxes are flat fills or a per-place grain of two colours and their mix.
 * Texts are drawn from TextInkFor's ink with a ring of nudged background. Pictures come from
 * resource files that are read once and kept. Each drawing step looks only at absolute frame
 * coordinates and at the pixels already below, so RenderSceneArea with any clip leaves the pixels
 * a whole render would. HitTest walks the same list from its end, topmost element first.
 */
#include "sim/scene.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "sim/picture_files.h"

namespace sim {
namespace {

Rect Intersection(const Rect& a, const Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

// Grain of the busy boxes: a fixed scatter of the two colours and their mix, so text sits on
// something a search cannot mistake for flat paint. Which of the three a pixel takes depends on
// its place only, so the choice is worked out once per place and kept.
struct Grain {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> choice;  // width * height: 0 texture, 1 mix, 2 base
};

// Returns a grain at least width by height, growing the kept one to the larger of each size. A
// place's choice depends on x and y only, never on the grain's width. So an older, smaller grain
// still held by another caller agrees with the new one wherever both reach. The mutex guards the
// shared kept pointer.
std::shared_ptr<const Grain> GrainCovering(int width, int height) {
    static std::mutex lock;
    static auto* kept = new std::shared_ptr<const Grain>(std::make_shared<Grain>());
    std::lock_guard<std::mutex> hold(lock);
    if ((*kept)->width >= width && (*kept)->height >= height) return *kept;
    auto grain = std::make_shared<Grain>();
    grain->width = std::max(width, (*kept)->width);
    grain->height = std::max(height, (*kept)->height);
    grain->choice.resize(size_t(grain->width) * size_t(grain->height));
    for (int y = 0; y < grain->height; ++y)
        for (int x = 0; x < grain->width; ++x) {
            // Folding h % 5 into 0 to 2 means residues 0 and 1 pick texture and mix, while 2, 3
            // and 4 all pick base.
            uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
            h ^= h >> 13;
            grain->choice[size_t(y) * size_t(grain->width) + size_t(x)] = uint8_t(std::min(h % 5, 2u));
        }
    *kept = grain;
    return grain;
}

void FillBox(PixelImage& frame, const Element& e, const Rect& clip) {
    const Rect r = Intersection(e.area, clip);
    if (r.w == 0) return;
    if (!e.texture) {
        for (int y = r.y; y < r.y + r.h; ++y) std::fill(frame.row(y) + r.x, frame.row(y) + r.x + r.w, e.colour);
        return;
    }
    // The mix halves each channel before adding and masks the low bits, so no channel carries into
    // the next: 0x200000 with 0x000040 gives 0x100020.
    const uint32_t colours[3] = {e.texture, ((e.colour & 0xFEFEFE) >> 1) + ((e.texture & 0xFEFEFE) >> 1), e.colour};
    // The grain is indexed by frame position, not by position in the box, so the pattern stays
    // fixed to the screen and a clipped redraw matches a whole render.
    const auto grain = GrainCovering(r.x + r.w, r.y + r.h);
    for (int y = r.y; y < r.y + r.h; ++y) {
        uint32_t* row = frame.row(y) + r.x;
        const uint8_t* choice = grain->choice.data() + size_t(y) * size_t(grain->width) + size_t(r.x);
        for (int x = 0; x < r.w; ++x) row[x] = colours[choice[x]];
    }
}

// Where a text's drawing reaches: its ink box and the ring around it that keeps the background
// from reading as the ink.
Rect TextDrawnArea(const Element& e, const TextInk& ink) {
    if (ink.box.w == 0) return {};
    // The ink box sits in the rasteriser's cell, offset by its two-pixel margin, and one more
    // pixel on each side is the ring. Example: area.x 100 and box.x 3 put the ink at 101 and the
    // drawn area at 100, box.w + 2 wide.
    return {e.area.x - 2 + ink.box.x - 1, e.area.y - 2 + ink.box.y - 1, ink.box.w + 2, ink.box.h + 2};
}

void DrawText(PixelImage& frame, const Element& e, const Rect& clip) {
    auto ink = TextInkFor(e.text, e.style);
    const Rect r = Intersection(TextDrawnArea(e, *ink), clip);
    if (r.w == 0) return;
    const int ox = e.area.x - 2, oy = e.area.y - 2;  // the rasteriser's two-pixel margin
    // Around the ink the background must never read as the ink's colour, or the text would not
    // stand out from it: nudge any such pixel one step darker (or lighter for near-black ink).
    const uint32_t masked = e.colour & ColourMask;
    // Masked ink whose channels have empty low nibbles and is at least 0x101010 steps down by
    // 0x080808; any other steps up. So 0x303030 gives 0x282828, 0x000000 gives 0x080808 and
    // 0x313131 gives 0x393939.
    const uint32_t nudged = (masked & 0xF0F0F0) == masked && masked >= 0x101010 ? masked - 0x080808 : masked + 0x080808;
    for (int fy = r.y; fy < r.y + r.h; ++fy) {
        const int y = fy - oy;
        uint32_t* row = frame.row(fy);
        for (int fx = r.x; fx < r.x + r.w; ++fx) {
            const int x = fx - ox;
            // Cells outside the rasteriser's bitmap count as background. Non-ink pixels are judged
            // by what earlier elements left in the frame, so a text must be drawn after whatever
            // lies under it.
            const bool isInk = x >= 0 && y >= 0 && x < ink->width && y < ink->height && ink->on(x, y);
            if (isInk) row[fx] = e.colour;
            else if ((row[fx] & ColourMask) == masked) row[fx] = nudged;
        }
    }
}

// The crops of resources/ never change: each is read once.
std::shared_ptr<const PixelImage> ResourcePicture(const std::string& name) {
    static std::mutex lock;
    // The lock covers both the lookup and the first load, so two threads asking for one name read
    // the file once.
    static auto* read = new std::map<std::string, std::shared_ptr<const PixelImage>, std::less<>>;
    std::lock_guard<std::mutex> hold(lock);
    auto found = read->find(name);
    if (found != read->end()) return found->second;
    auto picture = std::make_shared<PixelImage>();
    LoadResourcePicture(name, *picture);
    return read->emplace(name, std::move(picture)).first->second;
}

void DrawPicture(PixelImage& frame, const Element& e, const Rect& clip) {
    const auto picture = ResourcePicture(e.text);
    const Rect r = Intersection({e.area.x, e.area.y, picture->width, picture->height}, clip);
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const uint32_t p = picture->at(x - e.area.x, y - e.area.y);
            if (p != 0) frame.at(x, y) = p;  // black is see-through
        }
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
            const auto picture = ResourcePicture(e.text);
            return {e.area.x, e.area.y, picture->width, picture->height};
        }
    }
    return {};
}

Rect DrawnArea(const Element& e) {
    switch (e.kind) {
        case Element::Kind::Box: return e.area.w > 0 && e.area.h > 0 ? e.area : Rect{};
        case Element::Kind::Text: return TextDrawnArea(e, *TextInkFor(e.text, e.style));
        case Element::Kind::Picture: return ElementBounds(e);
    }
    return {};
}

// Action and index are left out, and of the style only height, bold and underline count, so
// elements differing only elsewhere leave a canvas untouched.
bool DrawsAlike(const Element& a, const Element& b) {
    return a.kind == b.kind && a.area == b.area && a.colour == b.colour && a.texture == b.texture && a.text == b.text &&
           a.style.height == b.style.height && a.style.bold == b.style.bold && a.style.underline == b.style.underline;
}

Point TextCentre(const Element& e) {
    const Rect b = ElementBounds(e);
    return {b.x + b.w / 2, b.y + b.h / 2};
}

int TextRight(const Element& e) {
    const Rect b = ElementBounds(e);
    return b.x + b.w;
}

void RenderScene(const Scene& scene, PixelImage& frame) { RenderSceneArea(scene, frame, {0, 0, frame.width, frame.height}); }

void RenderSceneArea(const Scene& scene, PixelImage& frame, Rect clip) {
    clip = Intersection(clip, {0, 0, frame.width, frame.height});
    if (clip.w == 0) return;
    // List order is drawing order: later elements overdraw earlier ones, and a text's nudging sees
    // what they drew.
    for (const Element& e : scene.elements) {
        switch (e.kind) {
            case Element::Kind::Box: FillBox(frame, e, clip); break;
            case Element::Kind::Text: DrawText(frame, e, clip); break;
            case Element::Kind::Picture: DrawPicture(frame, e, clip); break;
        }
    }
}

const Element* HitTest(const Scene& scene, Point at) {
    for (auto e = scene.elements.rbegin(); e != scene.elements.rend(); ++e) {
        // Texts and pictures without an action are transparent to the mouse and skipped, but a box
        // without one still stops the search below it.
        if (e->action == 0 && e->kind != Element::Kind::Box) continue;
        Rect b = ElementBounds(*e);
        // Only non-box targets get three pixels of slack on every side. The test is half-open, so
        // x equal to b.x + b.w misses.
        if (e->kind != Element::Kind::Box) b = {b.x - 3, b.y - 3, b.w + 6, b.h + 6};  // small targets get slack
        if (at.x < b.x || at.y < b.y || at.x >= b.x + b.w || at.y >= b.y + b.h) continue;
        return e->action ? &*e : nullptr;  // a plain box is opaque to the mouse
    }
    return nullptr;
}

const Element* FindCaption(const Scene& scene, const std::string& text) {
    // The search runs in drawing order, so with duplicate captions the bottommost one is found.
    for (const Element& e : scene.elements)
        if (e.kind == Element::Kind::Text && e.text == text) return &e;
    return nullptr;
}

}  // namespace sim
