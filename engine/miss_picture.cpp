// The picture of a failed search: the searched picture in the game window, the area outlined,
// the nearest candidate outlined when it came close, the template beside it, a caption below.
#include <algorithm>
#include <cstdlib>

#include "engine/capture.h"
#include "engine/pictures.h"
#include "engine/recognition_pictures.h"
#include "engine/text_search.h"
#include "platform/platform.h"

namespace {

constexpr uint32_t AreaColour = 0xF800F8;     // magenta
constexpr uint32_t NearColour = 0x00F8F8;     // cyan
constexpr uint32_t PanelColour = 0x202020;
constexpr uint32_t CaptionColour = 0xF8F8F8;
constexpr uint32_t InkCell = 0xF8F8F8;
constexpr uint32_t BackgroundCell = 0xA02020;
constexpr uint32_t EmptyCell = 0x404040;
constexpr int CaptionHeight = 36;
constexpr int NearPercentShown = 75;
// More candidate-point pairs than this are not weighed (a whole window against a question template).
constexpr int64_t MaxNearWork = 400'000'000;

// A snapshot, when present, replaces the searched image and is placed at the window origin instead
// of at miss.origin.
const PixelImage& SearchedImage(const SearchedPicture& miss) { return miss.snapshot ? *miss.snapshot : miss.searched; }

// Reads outside the image yield the caller's fallback, so edge probes need no bounds checks.
uint32_t PixelOr(const PixelImage& image, int x, int y, uint32_t otherwise) {
    return x >= 0 && y >= 0 && x < image.width && y < image.height ? image.at(x, y) : otherwise;
}

void Put(PixelImage& canvas, int x, int y, uint32_t colour) {
    if (x >= 0 && y >= 0 && x < canvas.width && y < canvas.height) canvas.at(x, y) = colour;
}

// Draws `ring` concentric one-pixel frames just outside r; a ring of 2 around {10,10,5,5} covers x
// 8..16. Each pixel goes through Put, so frames partly off the canvas are clipped.
void Outline(PixelImage& canvas, Rect r, int ring, uint32_t colour) {
    for (int k = 1; k <= ring; ++k) {
        const int left = r.x - k, top = r.y - k, right = r.x + r.w - 1 + k, bottom = r.y + r.h - 1 + k;
        for (int x = left; x <= right; ++x) {
            Put(canvas, x, top, colour);
            Put(canvas, x, bottom, colour);
        }
        for (int y = top; y <= bottom; ++y) {
            Put(canvas, left, y, colour);
            Put(canvas, right, y, colour);
        }
    }
}

// Draws the text with the platform's rasteriser, clipped to the canvas.
void DrawCaption(PixelImage& canvas, int x, int y, const std::string& text, uint32_t colour) {
    platform::FontSpec font;
    font.face = GameFontFace;
    font.height = GameFontHeight;
    PixelImage drawn;
    if (platform::Surface* surface = platform::DrawTextPicture(font, text)) {
        ReadPixels(surface, drawn);
        platform::ReleaseSurface(surface);
    }
    // Any non-zero rasterised pixel becomes ink, shifted up and left by 2. A failed rasteriser
    // call leaves `drawn` empty, so nothing is drawn.
    for (int dy = 0; dy < drawn.height; ++dy)
        for (int dx = 0; dx < drawn.width; ++dx)
            if (drawn.at(dx, dy) != 0) Put(canvas, x + dx - 2, y + dy - 2, colour);
}

// Slides the text template over every position inside the searched area and returns the one with
// the fewest mismatching points.
NearResult NearestText(const PixelImage& image, Point origin, Rect area, const TextTemplate& tmpl) {
    NearResult near;
    if (tmpl.empty() || image.empty()) return near;
    const int tw = tmpl.width(), th = tmpl.height();
    // The area is in window coordinates; shifting by origin puts it into the image's own
    // coordinates.
    const Rect inImage{area.x - origin.x, area.y - origin.y, area.w, area.h};
    // Position limits keep one pixel of margin at the start and two at the end, matching the point
    // offsets, which are used as dx - 1.
    const int xFirst = std::max(1, inImage.x), yFirst = std::max(1, inImage.y);
    const int xLast = std::min(image.width - tw - 2, inImage.x + inImage.w - tw - 2);
    const int yLast = std::min(image.height - th - 2, inImage.y + inImage.h - th - 2);
    if (xFirst > xLast || yFirst > yLast) return near;
    // Only the template's points from the third on are compared.
    const std::vector<TextPoint> points(tmpl.points.begin() + 2, tmpl.points.end());
    // The first ink point's image colour serves as the reference ink colour at each position; with
    // no ink point there is nothing to compare against.
    const auto anchor = std::find_if(points.begin(), points.end(), [](const TextPoint& p) { return p.isInk == 1; });
    if (anchor == points.end()) return near;
    // Example: 1000 x 800 positions times 600 points is 480 million, over the cap, so no result is
    // given.
    const int64_t work = int64_t(xLast - xFirst + 1) * (yLast - yFirst + 1) * int64_t(points.size());
    if (work > MaxNearWork) return near;

    size_t best = points.size() + 1;
    Point bestAt;
    for (int ty = yFirst; ty <= yLast; ++ty)
        for (int tx = xFirst; tx <= xLast; ++tx) {
            const uint32_t key = image.at(tx + anchor->dx - 1, ty + anchor->dy - 1);
            size_t misses = 0;
            for (const TextPoint& p : points) {
                const uint32_t pixel = PixelOr(image, tx + p.dx - 1, ty + p.dy - 1, ~key);
                // A point matches when "equals the reference colour" agrees with its ink flag.
                // Counting stops once it reaches the best so far, since that position cannot win.
                // A probe off the image reads ~key, so it counts as background.
                if ((pixel == key) != (p.isInk == 1) && ++misses >= best) break;
            }
            if (misses < best) {
                best = misses;
                bestAt = {tx, ty};
            }
        }
    near.any = true;
    near.box = {origin.x + bestAt.x, origin.y + bestAt.y, tw, th};
    // Example: 200 points with 30 misses at best gives (200 - 30) * 100 / 200 = 85 percent.
    near.percent = int((points.size() - best) * 100 / points.size());
    return near;
}

// Each of the three colour bytes must differ by at most the tolerance; the top byte is ignored.
bool Within(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// Slides the picture's box over the whole searched image, not just the area, counting
// non-transparent template pixels outside tolerance.
NearResult NearestPicture(const PixelImage& image, Point origin, const PictureTemplate& tmpl) {
    NearResult near;
    if (!tmpl.valid() || image.empty() || tmpl.box.w > image.width || tmpl.box.h > image.height) return near;
    struct Pixel {
        int dx, dy;
        uint32_t colour;
    };
    std::vector<Pixel> pixels;
    for (int y = 0; y < tmpl.box.h; ++y)
        for (int x = 0; x < tmpl.box.w; ++x) {
            const uint32_t c = tmpl.picture.at(tmpl.box.x + x, tmpl.box.y + y);
            if (c != tmpl.transparent) pixels.push_back({x, y, c});
        }
    if (pixels.empty()) return near;
    // Positions times opaque pixels; over the cap nothing is weighed, as for text.
    const int64_t work = int64_t(image.width - tmpl.box.w + 1) * (image.height - tmpl.box.h + 1) * int64_t(pixels.size());
    if (work > MaxNearWork) return near;
    size_t best = pixels.size() + 1;
    Point bestAt;
    for (int by = 0; by + tmpl.box.h <= image.height; ++by)
        for (int bx = 0; bx + tmpl.box.w <= image.width; ++bx) {
            size_t misses = 0;
            for (const Pixel& p : pixels)
                if (!Within(image.at(bx + p.dx, by + p.dy), p.colour, tmpl.tolerance) && ++misses >= best) break;
            if (misses < best) {
                best = misses;
                bestAt = {bx, by};
            }
        }
    near.any = true;
    near.box = {origin.x + bestAt.x, origin.y + bestAt.y, tmpl.box.w, tmpl.box.h};
    near.percent = int((pixels.size() - best) * 100 / pixels.size());
    return near;
}

// The template as cells `scale` pixels wide: ink white, background points red.
PixelImage TemplateCells(const SearchedPicture& miss) {
    PixelImage cells;
    if (miss.text && !miss.text->empty()) {
        const TextTemplate& t = *miss.text;
        // The largest cell size of 4, 2 or 1 that keeps the panel at most 400 pixels wide: a
        // 80-point-wide template gets 4 (320), a 150-wide one gets 2 (300).
        const int scale = t.width() * 4 <= 400 ? 4 : t.width() * 2 <= 400 ? 2 : 1;
        cells.resize(t.width() * scale, t.height() * scale);
        std::fill(cells.pixels.begin(), cells.pixels.end(), EmptyCell);
        for (size_t i = 2; i < t.points.size(); ++i) {
            const TextPoint& p = t.points[i];
            for (int y = 0; y < scale; ++y)
                for (int x = 0; x < scale; ++x)
                    Put(cells, (p.dx - 1) * scale + x, (p.dy - 1) * scale + y, p.isInk ? InkCell : BackgroundCell);
        }
    } else if (miss.picture && !miss.picture->picture.empty()) {
        const PictureTemplate& t = *miss.picture;
        // Pictures get cells of 8, or 4 when 8 would pass 400 pixels; there is no smaller step.
        const int scale = t.picture.width * 8 <= 400 ? 8 : 4;
        cells.resize(t.picture.width * scale, t.picture.height * scale);
        for (int y = 0; y < cells.height; ++y)
            for (int x = 0; x < cells.width; ++x) {
                const uint32_t c = t.picture.at(x / scale, y / scale);
                // Transparent pixels are drawn as a grey checkerboard of 4-pixel squares so they
                // stand apart from real colours.
                cells.at(x, y) = c != t.transparent ? c : ((x / 4 + y / 4) % 2 ? 0x606060 : 0x909090);
            }
    }
    return cells;
}

}  // namespace

NearResult NearestCandidate(const SearchedPicture& miss) {
    const PixelImage& image = SearchedImage(miss);
    // Text searches use a zero origin when a snapshot stands in for the searched image.
    if (miss.text) return NearestText(image, miss.snapshot ? Point{} : miss.origin, miss.area, *miss.text);
    if (miss.picture) return NearestPicture(image, miss.origin, *miss.picture);
    return {};
}

// Builds the canvas as the window on the left, a template panel on the right and two caption lines
// beneath both.
PixelImage ComposeMissPicture(const SearchedPicture& miss, const PixelImage& window) {
    const PixelImage& searched = SearchedImage(miss);
    const Point origin = miss.snapshot ? Point{} : miss.origin;
    int width = window.width, height = window.height;
    // With no window picture, the canvas is sized to reach the far corner of the searched image,
    // at least 1 x 1.
    if (window.empty()) {
        width = std::max(1, origin.x + searched.width);
        height = std::max(1, origin.y + searched.height);
    }
    const PixelImage cells = TemplateCells(miss);
    // The panel is at least 120 wide and leaves 8 pixels either side of the cells; with no
    // template there is no panel.
    const int panelWidth = cells.empty() ? 0 : std::max(cells.width + 16, 120);
    PixelImage canvas;
    // Height fits both the window and the cells below their 24-pixel label with a margin, plus the
    // caption band.
    canvas.resize(width + panelWidth, std::max(height, cells.height + 32) + CaptionHeight);
    std::fill(canvas.pixels.begin(), canvas.pixels.end(), PanelColour);

    for (int y = 0; y < height && y < window.height; ++y)
        std::copy(window.row(y), window.row(y) + std::min(width, window.width), canvas.row(y));
    // What the search itself saw, inside its area (a bright-pixel search saw the binarised picture).
    const Rect a = miss.area;
    // Overwrites the area with the searched pixels, clipped to the window and to the searched
    // image, so the picture shows what the search actually compared.
    for (int y = std::max(0, a.y); y < std::min(height, a.y + a.h); ++y)
        for (int x = std::max(0, a.x); x < std::min(width, a.x + a.w); ++x) {
            const int sx = x - origin.x, sy = y - origin.y;
            if (sx >= 0 && sy >= 0 && sx < searched.width && sy < searched.height) canvas.at(x, y) = searched.at(sx, sy);
        }
    Outline(canvas, a, 2, AreaColour);

    const NearResult near = NearestCandidate(miss);
    // The nearest candidate is outlined only at 75 percent or more, so weak matches do not clutter
    // the picture.
    if (near.any && near.percent >= NearPercentShown) Outline(canvas, near.box, 1, NearColour);

    if (!cells.empty()) {
        // The panel label sits above the cells, which start at row 24, 8 pixels right of the
        // window.
        DrawCaption(canvas, width + 8, 6, "模板", CaptionColour);
        for (int y = 0; y < cells.height; ++y)
            std::copy(cells.row(y), cells.row(y) + cells.width, canvas.row(24 + y) + width + 8);
    }
    const int captionTop = canvas.height - CaptionHeight;
    // Repainting the band clears any outline that spilled past the window's bottom edge before the
    // captions are drawn.
    for (int y = captionTop; y < canvas.height; ++y) std::fill(canvas.row(y), canvas.row(y) + canvas.width, PanelColour);
    DrawCaption(canvas, 4, captionTop + 3, DescribeSearch(miss.record), CaptionColour);
    // Fallback when no position was weighed. Otherwise the line gives the nearest percent and box,
    // with a suffix added only when that box is outlined.
    std::string nearLine = "没有可比的位置";
    if (near.any)
        nearLine = "最接近: " + std::to_string(near.percent) + "% 的点相符, 于 {" + std::to_string(near.box.x) + "," +
                   std::to_string(near.box.y) + "," + std::to_string(near.box.w) + "," + std::to_string(near.box.h) +
                   "}" + (near.percent >= NearPercentShown ? " (青框)" : "");
    DrawCaption(canvas, 4, captionTop + 19, nearLine + "  区域: 紫框", CaptionColour);
    return canvas;
}
