// On-screen text search: text templates drawn with the platform rasteriser and the
// colour-independent exact search over a masked picture.
#include "engine/text_search.h"

#include <algorithm>
#include <cstddef>

#include "engine/capture.h"
#include "engine/game_globals.h"
#include "engine/text_match.h"

namespace {

constexpr uint32_t InkColour = 0xF80000;  // red 0x0000FF as a colour reference, once masked

// Rendering, steps 10 and 11: read the text picture, give the surface back, cut the picture to
// the bounding box of its non-black pixels grown by one pixel on each side.
bool ReadAndCut(platform::Surface* surface, PixelImage& cut) {
    PixelImage picture;
    const bool read = ReadPixels(surface, picture);
    platform::ReleaseSurface(surface);
    if (!read || picture.empty()) return false;

    int left = picture.width, top = picture.height, right = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        const uint32_t* row = picture.row(y);
        for (int x = 0; x < picture.width; ++x) {
            if (row[x] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return false;
    --left;
    --top;
    ++right;
    ++bottom;
    cut.resize(right - left + 1, bottom - top + 1);  // black where the grown box leaves the picture
    for (int y = top; y <= bottom; ++y) {
        if (y < 0 || y >= picture.height) continue;
        for (int x = left; x <= right; ++x)
            if (x >= 0 && x < picture.width) cut.at(x - left, y - top) = picture.at(x, y);
    }
    return true;
}

enum Mark : uint8_t { Unmarked = 0, Background = 1, Ink = 2 };
enum RunState { AtStart, OutsideInk, InsideInk };

}  // namespace

TextTemplate BuildTextTemplate(const PixelImage& cut) {
    TextTemplate out;
    if (cut.empty()) return out;

    // Step 1: the ink box B.
    int left = cut.width, top = cut.height, right = -1, bottom = -1;
    for (int y = 0; y < cut.height; ++y)
        for (int x = 0; x < cut.width; ++x)
            if (cut.at(x, y) == InkColour) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return out;
    const int bw = right - left + 1;
    const int bh = bottom - top + 1;
    out.points.push_back({bw / 2, bh / 2, 0});
    out.points.push_back({bw, bh, 0});

    // Step 2: a single ink pixel becomes a 7 x 7 square with the ink cell in front.
    if (bw == 1 && bh == 1) {
        out.points[1] = {7, 7, 0};
        for (int y = 1; y <= 7; ++y)
            for (int x = 1; x <= 7; ++x) out.points.push_back({x, y, 0});
        const size_t centre = 2 + 3 * 7 + 3;  // cell (4, 4)
        out.points[centre].isInk = 1;
        std::swap(out.points[2], out.points[centre]);
        PlanTextSearch(out);
        return out;
    }

    auto isInk = [&](int bx, int by) { return cut.at(left + bx, top + by) == InkColour; };
    std::vector<uint8_t> marks(size_t(bw) * size_t(bh), Unmarked);
    auto mark = [&](int bx, int by) -> uint8_t& { return marks[size_t(by) * size_t(bw) + size_t(bx)]; };

    // Step 3: row pass.
    for (int by = 0; by < bh; ++by) {
        RunState state = AtStart;
        for (int bx = 0; bx < bw; ++bx) {
            if (isInk(bx, by)) {
                if (state == OutsideInk) mark(bx - 1, by) = Background;
                mark(bx, by) = Ink;
                state = InsideInk;
            } else {
                if (state == InsideInk) mark(bx, by) = Background;
                state = OutsideInk;
            }
        }
    }
    // Step 4: column pass.
    for (int bx = 0; bx < bw; ++bx) {
        RunState state = AtStart;
        for (int by = 0; by < bh; ++by) {
            if (isInk(bx, by)) {
                if (state == OutsideInk) mark(bx, by - 1) = Background;
                mark(bx, by) = Ink;
                state = InsideInk;
            } else {
                if (state == InsideInk) mark(bx, by) = Background;
                state = OutsideInk;
            }
        }
    }

    // Step 5: every marked cell in row order, counted from 0 inside B for now.
    int backgroundCount = 0;
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            uint8_t m = mark(bx, by);
            if (m == Unmarked) continue;
            out.points.push_back({bx, by, m == Ink ? 1 : 0});
            if (m == Background) ++backgroundCount;
        }

    // Step 6: too few background points: a ring of points just outside every row's and every
    // column's ink, and the template grows by 2 in each direction.
    int base = 1;
    if (backgroundCount < 5) {
        for (int by = 0; by < bh; ++by) {
            int first = -1, last = -1;
            for (int bx = 0; bx < bw; ++bx)
                if (isInk(bx, by)) {
                    if (first < 0) first = bx;
                    last = bx;
                }
            if (first < 0) continue;
            out.points.push_back({first - 1, by, 0});
            out.points.push_back({last + 1, by, 0});
        }
        for (int bx = 0; bx < bw; ++bx) {
            int first = -1, last = -1;
            for (int by = 0; by < bh; ++by)
                if (isInk(bx, by)) {
                    if (first < 0) first = by;
                    last = by;
                }
            if (first < 0) continue;
            out.points.push_back({bx, first - 1, 0});
            out.points.push_back({bx, last + 1, 0});
        }
        out.points[1] = {bw + 2, bh + 2, 0};
        base = 2;
    }

    // Step 7: rebase so that the template area's top-left corner is (1, 1).
    for (size_t i = 2; i < out.points.size(); ++i) {
        out.points[i].dx += base;
        out.points[i].dy += base;
    }
    PlanTextSearch(out);
    return out;
}

TextTemplate MakeTextTemplate(const std::string& text, const std::string& face, int height, bool bold, bool italic,
                              bool underlined, bool struckOut, int characterExtra, int lineSpacing) {
    if (text.empty() || height >= 0 || face.empty()) return {};
    platform::FontSpec font;
    font.face = face;
    font.height = height;
    font.bold = bold;
    font.italic = italic;
    font.underline = underlined;
    font.strikeOut = struckOut;
    font.characterExtra = characterExtra;
    font.lineSpacing = lineSpacing;
    platform::Surface* surface = platform::DrawTextPicture(font, text);
    if (!surface) return {};
    PixelImage cut;
    if (!ReadAndCut(surface, cut)) return {};
    return BuildTextTemplate(cut);
}

bool FindTemplateInPicture(const PixelImage& image, const TextTemplate& tmpl, int32_t colour, Rect area, int order,
                           Point& at) {
    at = {};
    if (tmpl.empty() || image.empty()) return false;
    // Candidate bounds (step 3): 1 <= tx <= W - tw - 2, limited to the area.
    int64_t xFirst = 1, yFirst = 1;
    int64_t xLast = int64_t(image.width) - tmpl.width() - 2;
    int64_t yLast = int64_t(image.height) - tmpl.height() - 2;
    if (area.w != 0 && area.h != 0) {
        xFirst = std::max<int64_t>(xFirst, area.x);
        yFirst = std::max<int64_t>(yFirst, area.y);
        xLast = std::min<int64_t>(xLast, int64_t(area.x) + area.w - tmpl.width() - 2);
        yLast = std::min<int64_t>(yLast, int64_t(area.y) + area.h - tmpl.height() - 2);
    }
    if (xFirst > xLast || yFirst > yLast) return false;

    // A template built here carries its plan; one assembled by hand is planned now.
    const TextSearchPlan* plan = &tmpl.plan;
    TextTemplate planned;
    if (!textmatch::PlanFits(tmpl)) {
        planned.points = tmpl.points;
        PlanTextSearch(planned);
        plan = &planned.plan;
    }
    textmatch::CompiledTemplate compiled;
    if (!textmatch::Compile(tmpl, *plan, image.width, compiled)) return false;
    Point corner;
    if (!textmatch::Search(image, compiled, colour, int(xFirst), int(xLast), int(yFirst), int(yLast), order, corner))
        return false;
    at = {corner.x + tmpl.centre().x + 1, corner.y + tmpl.centre().y + 1};
    return true;
}

bool SearchTemplate(platform::WindowHandle window, const TextTemplate& tmpl, int32_t colour, Rect area, int order,
                    Point& at) {
    at = {};
    PixelImage image;
    {
        Capture capture = CaptureArea(window, area, true, true);
        if (!capture) return false;
        const bool read = ReadPixels(capture, image);
        ReleaseCapture(capture);
        if (!read) return false;
    }
    if (tmpl.empty() || image.empty()) return false;
    Point found;
    if (!FindTemplateInPicture(image, tmpl, colour, Rect{}, order, found)) return false;
    at = {found.x + area.x, found.y + area.y};
    return true;
}

bool FindText(Rect area, const std::string& text, bool underlined, Point& at) {
    at = {};
    TextTemplate tmpl = MakeTextTemplate(text, GameFontFace, GameFontHeight, false, false, underlined);
    return SearchTemplate(GameWindow.load(), tmpl, -1, area, TopDown, at);
}

bool FindBoldText(Rect area, const std::string& text, bool underlined, Point& at) {
    at = {};
    const bool bold = text != "确定" && text != "取消";
    TextTemplate tmpl = MakeTextTemplate(text, GameFontFace, GameFontHeight, bold, false, underlined);
    return SearchTemplate(GameWindow.load(), tmpl, -1, area, TopDown, at);
}

void BinarizeImage(const PixelImage& in, PixelImage& out, int threshold) {
    if (&out != &in) {
        out.width = in.width;
        out.height = in.height;
        out.pixels.resize(in.pixels.size());
    }
    const uint32_t* source = in.pixels.data();
    uint32_t* target = out.pixels.data();
    const size_t count = in.pixels.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = source[i];
        const int mean = int(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
        target[i] = mean > threshold ? 0xF8F8F8u : 0u;
    }
}

bool FindTemplateOnBrightPixels(Rect area, const TextTemplate& tmpl, Point& at) {
    at = {};
    PixelImage image;
    {
        Rect whole{};
        Capture capture = CaptureArea(GameWindow.load(), whole, true, true);
        if (!capture) return false;
        bool read = false;
        for (int attempt = 0; attempt < 4 && !read; ++attempt) {  // one read and up to 3 more
            if (attempt > 0) platform::SleepMs(100);
            read = ReadPixels(capture, image);
        }
        ReleaseCapture(capture);
        if (!read) return false;
    }
    BinarizeImage(image, image, 160);
    return FindTemplateInPicture(image, tmpl, -1, area, TopDown, at);
}

bool FindTextOnBrightPixels(Rect area, const std::string& text, bool underlined, Point& at) {
    at = {};
    TextTemplate tmpl = MakeTextTemplate(text, GameFontFace, GameFontHeight, false, false, underlined);
    return FindTemplateOnBrightPixels(area, tmpl, at);
}

bool FindBoldTextSized(Rect area, const std::string& text, bool underlined, Point& at, int size) {
    if (size == 0) return FindBoldText(area, text, underlined, at);
    at = {};
    TextTemplate tmpl = MakeTextTemplate(text, GameFontFace, size, true, false, underlined);
    return SearchTemplate(GameWindow.load(), tmpl, -1, area, BottomUp, at);
}
