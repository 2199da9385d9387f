// On-screen text search: the program draws the wanted text itself in the game's face,
// turns the drawing into a template of ink and background points, and looks for a place in a
// picture of the game window where every ink point has one colour and no background point has it.
//
// Every search is silent: a failure of any kind is `false` with the point (0, 0).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/types.h"

// The game's face, SimSun ("宋体"), and its size in the platform's convention (character height).
inline constexpr const char* GameFontFace = "宋体";
inline constexpr int GameFontHeight = -12;

// One entry of a text template.
struct TextPoint {
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t isInk = 0;  // 1 ink, 0 background
    bool operator==(const TextPoint&) const = default;
};

// What a search needs to know about a template besides its points, worked out once by
// PlanTextSearch when the template is built: a question template has over a thousand points, and
// walking them all before every search would cost more than the search itself.
struct TextSearchPlan {
    static constexpr size_t FirstChecks = 16;
    size_t pointCount = 0;  // points.size() when planned; 0: not planned
    int32_t width = 0, height = 0;
    bool searchable = false;  // it has an ink point and every point lies inside its size
    size_t anchorIndex = 0;   // the first ink point
    TextPoint anchor{};
    // The points a candidate is checked against first, chosen to drop most candidates within the
    // first few checks (padded with the anchor, which always matches as ink).
    std::array<TextPoint, FirstChecks> first{};
    std::array<size_t, FirstChecks> firstIndex{};  // where each of `first` stands in the points
};

// points[0] (entry 1) is the centre offset {inkWidth / 2, inkHeight / 2, 0};
// points[1] (entry 2) is the template size {width, height, 0};
// points[2..] (entries 3..) are the points, dx and dy counted from 1 at the template's top-left
// corner. The first ink point among them is the anchor. An empty list is the failed template.
// The builder fills `plan`. A template assembled by hand, without a plan, or one whose size, point
// count, anchor or first checks no longer agree with its plan, is planned afresh by the search.
struct TextTemplate {
    std::vector<TextPoint> points;
    TextSearchPlan plan;

    bool empty() const { return points.size() < 3; }
    Point centre() const { return points.size() >= 2 ? Point{points[0].dx, points[0].dy} : Point{}; }
    int32_t width() const { return points.size() >= 2 ? points[1].dx : 0; }
    int32_t height() const { return points.size() >= 2 ? points[1].dy : 0; }
};

// Scan orders of SearchTemplate and FindTemplateInPicture.
enum : int {
    TopDown = 1,   // rows top to bottom, each left to right: the upper (then left) hit wins
    BottomUp = 2,  // rows bottom to top, each left to right: the lower hit wins
};

// Draws `text` with the platform rasteriser and builds its template. Fails (an empty template)
// when the text is empty, the height is 0 or positive, the face is empty, or nothing was drawn.
// `height` is negative (character height in pixels); `face` is a face name or a font file path.
TextTemplate MakeTextTemplate(const std::string& text, const std::string& face = GameFontFace,
                              int height = GameFontHeight, bool bold = false, bool italic = false,
                              bool underlined = false, bool struckOut = false, int characterExtra = 0,
                              int lineSpacing = 0);

// Works out `tmpl.plan` from its points. BuildTextTemplate and MakeTextTemplate call it.
void PlanTextSearch(TextTemplate& tmpl);

// The template builder alone (second half of MakeTextTemplate), on a picture of the drawing: only
// its ink (colour 0xF80000) counts, wherever it lies. Exposed for tests and the benchmarks.
TextTemplate BuildTextTemplate(const PixelImage& cut);

// Captures `area` of the window (empty: the whole client area) and searches it. colour is -1
// (automatic: the key colour is the pixel under the anchor). order: TopDown or BottomUp.
// `at` is the centre of the found text in client coordinates.
bool SearchTemplate(platform::WindowHandle window, const TextTemplate& tmpl, int32_t colour, Rect area, int order,
                    Point& at);

// The same search on a picture of the whole client area captured earlier; `area` only limits
// the candidates (empty: the whole picture), and `at` is in the picture's coordinates.
bool FindTemplateInPicture(const PixelImage& image, const TextTemplate& tmpl, int32_t colour, Rect area, int order,
                           Point& at);

// "宋体" -12, normal weight, underlined as asked, searched in GameWindow with order 1.
bool FindText(Rect area, const std::string& text, bool underlined, Point& at);
// As FindText in bold, except "确定" and "取消", which are searched in normal weight.
bool FindBoldText(Rect area, const std::string& text, bool underlined, Point& at);

// Every pixel becomes 0xF8F8F8 when (R + G + B) / 3 > threshold, else 0. `out` may be `in`.
void BinarizeImage(const PixelImage& in, PixelImage& out, int threshold);

// For light text on busy backgrounds: the whole client area binarised at 160, then the FindText
// template searched in `area` with order 1.
bool FindTextOnBrightPixels(Rect area, const std::string& text, bool underlined, Point& at);

// The same search of a template built earlier: the whole client area (read up to three times,
// 100 ms apart) binarised at 160, then the template searched in `area` with order 1.
bool FindTemplateOnBrightPixels(Rect area, const TextTemplate& tmpl, Point& at);

// size 0: exactly FindBoldText. Any other size (negative, the character height): the text drawn
// bold in the game's face at that size and searched bottom row first, so the lowest hit wins.
bool FindBoldTextSized(Rect area, const std::string& text, bool underlined, Point& at, int size);
