// On-screen text search: the colour-independent exact search of a text template (built in
// text_search_template.cpp) over a masked picture, and the searches the routines call.
#include "engine/text_search.h"

#include <algorithm>
#include <cstddef>

#include "engine/capture.h"
#include "engine/game_globals.h"
#include "engine/recognition_trace.h"
#include "engine/text_match.h"

// Works out the candidate range for the template's top-left corner, gets a plan that fits the
// template's points, compiles it for this picture's width and scans. A hit is turned from the
// corner into the text's centre. `at` is reset first, so every failure leaves (0, 0).
bool FindTemplateInPicture(const PixelImage& image, const TextTemplate& tmpl, int32_t colour, Rect area, int order,
                           Point& at) {
    at = {};
    if (tmpl.empty() || image.empty()) return false;
    // Candidate bounds (step 3): 1 <= tx <= W - tw - 2, limited to the area.
    int64_t xFirst = 1, yFirst = 1;
    // The last corner leaves two pixels past the template's width inside the picture: a
    // 100-pixel-wide picture and a 20-wide template give corners 1 to 78.
    int64_t xLast = int64_t(image.width) - tmpl.width() - 2;
    int64_t yLast = int64_t(image.height) - tmpl.height() - 2;
    // An area with zero width or height leaves the whole picture open. Otherwise the same margins
    // apply measured from the area's edges, worked out in 64 bits so large areas cannot wrap.
    if (area.w != 0 && area.h != 0) {
        xFirst = std::max<int64_t>(xFirst, area.x);
        yFirst = std::max<int64_t>(yFirst, area.y);
        xLast = std::min<int64_t>(xLast, int64_t(area.x) + area.w - tmpl.width() - 2);
        yLast = std::min<int64_t>(yLast, int64_t(area.y) + area.h - tmpl.height() - 2);
    }
    // A picture or area too small for the template leaves no candidate.
    if (xFirst > xLast || yFirst > yLast) return false;

    // A template built here carries its plan; one assembled by hand is planned now.
    const TextSearchPlan* plan = &tmpl.plan;
    TextTemplate planned;
    // The fresh plan lives in `planned`, which stays in scope until the search below has finished.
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
    // Template points count from 1, hence the +1: corner (10, 20) with centre offset (8, 6) gives
    // (19, 27).
    at = {corner.x + tmpl.centre().x + 1, corner.y + tmpl.centre().y + 1};
    return true;
}

// Captures only `area` and searches that picture, then shifts the hit by the area's origin into
// client coordinates.
bool SearchTemplate(platform::WindowHandle window, const TextTemplate& tmpl, int32_t colour, Rect area, int order,
                    Point& at) {
    at = {};
    PixelImage image;
    SearchTrace trace(SearchKind::Template, tmpl, order, area, at, image, false);
    {
        Capture capture = CaptureArea(window, area, true, true);
        if (!capture) return false;
        const bool read = ReadPixels(capture, image);
        // The capture is released whether or not the pixels could be read.
        ReleaseCapture(capture);
        if (!read) return false;
    }
    if (tmpl.empty() || image.empty()) return false;
    Point found;
    // The picture already holds only the area, so no further limit is passed.
    if (!FindTemplateInPicture(image, tmpl, colour, Rect{}, order, found)) return false;
    at = {found.x + area.x, found.y + area.y};
    return trace.Result(true);
}

bool FindText(Rect area, const std::string& text, bool underlined, Point& at) {
    SearchTrace trace(SearchKind::Text, text, {GameFontHeight, false, underlined, TopDown}, area, at);
    at = {};
    TextTemplate tmpl = MakeTextTemplate(text, GameFontFace, GameFontHeight, false, false, underlined);
    return trace.Result(SearchTemplate(GameWindow.load(), tmpl, -1, area, TopDown, at));
}

bool FindBoldText(Rect area, const std::string& text, bool underlined, Point& at) {
    at = {};
    // These two texts are drawn in normal weight even here.
    const bool bold = text != "确定" && text != "取消";
    SearchTrace trace(SearchKind::BoldText, text, {GameFontHeight, bold, underlined, TopDown}, area, at);
    TextTemplate tmpl = MakeTextTemplate(text, GameFontFace, GameFontHeight, bold, false, underlined);
    return trace.Result(SearchTemplate(GameWindow.load(), tmpl, -1, area, TopDown, at));
}

// Each pixel's mean of R, G and B is compared with `threshold`: 0xC8A064 gives (200 + 160 + 100) /
// 3 = 153, which is 0 at threshold 160.
void BinarizeImage(const PixelImage& in, PixelImage& out, int threshold) {
    // When `out` is `in`, resizing is skipped and each pixel is overwritten after it is read.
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

namespace {

// The whole client area binarised at 160, read up to `reads` times 100 ms apart, then the template
// searched in `area` with order 1.
bool SearchOnBrightPixels(Rect area, const TextTemplate& tmpl, int reads, Point& at) {
    at = {};
    PixelImage image;
    SearchTrace trace(SearchKind::BrightTemplate, tmpl, TopDown, area, at, image, true);
    {
        Rect whole{};
        Capture capture = CaptureArea(GameWindow.load(), whole, true, true);
        if (!capture) return false;
        bool read = false;
        // Reading stops at the first success. With `reads` 3, at most two 100 ms pauses come
        // between attempts.
        for (int attempt = 0; attempt < reads && !read; ++attempt) {
            if (attempt > 0) platform::SleepMs(100);
            read = ReadPixels(capture, image);
        }
        ReleaseCapture(capture);
        if (!read) return false;
    }
    // Binarised in place, so the key colour under any anchor is 0xF8F8F8 or 0.
    BinarizeImage(image, image, 160);
    return trace.Result(FindTemplateInPicture(image, tmpl, -1, area, TopDown, at));
}

}  // namespace

bool FindTemplateOnBrightPixels(Rect area, const TextTemplate& tmpl, Point& at) {
    return SearchOnBrightPixels(area, tmpl, 3, at);
}

bool FindTextOnBrightPixels(Rect area, const std::string& text, bool underlined, Point& at) {
    SearchTrace trace(SearchKind::BrightText, text, {GameFontHeight, false, underlined, TopDown}, area, at);
    at = {};
    TextTemplate tmpl = MakeTextTemplate(text, GameFontFace, GameFontHeight, false, false, underlined);
    return trace.Result(SearchOnBrightPixels(area, tmpl, 4, at));  // one read and up to 3 more
}

bool FindBoldTextSized(Rect area, const std::string& text, bool underlined, Point& at, int size) {
    // The style for the trace mirrors which search runs: size 0 is FindBoldText top-down, any
    // other size is searched bottom-up.
    const SearchTrace::Style style{size == 0 ? GameFontHeight : size, true, underlined, size == 0 ? TopDown : BottomUp};
    SearchTrace trace(SearchKind::BoldTextSized, text, style, area, at);
    if (size == 0) return trace.Result(FindBoldText(area, text, underlined, at));
    at = {};
    TextTemplate tmpl = MakeTextTemplate(text, GameFontFace, size, true, false, underlined);
    return trace.Result(SearchTemplate(GameWindow.load(), tmpl, -1, area, BottomUp, at));
}
