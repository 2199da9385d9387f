// Text templates: the text drawn by the platform rasteriser in pure red on black, and the builder
// that turns the drawing into ink and background points.
//
// A bank load builds over a thousand templates, so the builder works on rows of bits: the ink of
// each row of the ink box as a bit set, from which both passes of marks follow by shifts. The row
// pass marks as background the cell before and the cell after every horizontal run of ink within
// the box, the column pass the cells above and below every vertical run; every ink cell is ink.
// The marks of the two passes never disagree, so together they are: ink where there is ink, and
// background where a cell without ink has ink beside, above or below it within the box.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/capture.h"
#include "engine/text_search.h"

namespace {

constexpr uint32_t InkColour = 0xF80000;  // red 0x0000FF as a colour reference, once masked

using Word = uint64_t;
constexpr int WordBits = 64;

// The ink of the box, one bit set of `words` words per row (bit bx of a row: cell bx has ink).
struct InkRows {
    int width = 0, height = 0;
    size_t words = 0;
    std::vector<Word> bits;

    const Word* Row(int by) const { return bits.data() + size_t(by) * words; }
    bool Has(int bx, int by) const { return (Row(by)[size_t(bx) / WordBits] >> (bx % WordBits)) & 1; }
};

// The ink box of the picture: false when there is no ink pixel.
bool FindInkBox(const PixelImage& picture, Rect& box) {
    int left = picture.width, top = picture.height, right = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        const uint32_t* row = picture.row(y);
        const uint32_t* end = row + picture.width;
        const uint32_t* first = std::find(row, end, InkColour);
        if (first == end) continue;
        const uint32_t* last = end - 1;
        while (*last != InkColour) --last;
        left = std::min(left, int(first - row));
        right = std::max(right, int(last - row));
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) return false;
    box = {left, top, right - left + 1, bottom - top + 1};
    return true;
}

InkRows ReadInk(const PixelImage& picture, const Rect& box) {
    InkRows ink;
    ink.width = box.w;
    ink.height = box.h;
    ink.words = (size_t(box.w) + WordBits - 1) / WordBits;
    ink.bits.assign(ink.words * size_t(box.h), 0);
    for (int by = 0; by < box.h; ++by) {
        const uint32_t* row = picture.row(box.y + by) + box.x;
        Word* bits = ink.bits.data() + size_t(by) * ink.words;
        for (int bx = 0; bx < box.w; ++bx) bits[bx / WordBits] |= Word(row[bx] == InkColour) << (bx % WordBits);
    }
    return ink;
}

// Step 5: ink and background cells in row order, counted from 0 inside the box; returns the
// number of background points.
int CollectPoints(const InkRows& ink, std::vector<TextPoint>& points) {
    const size_t words = ink.words;
    const int lastBits = ink.width % WordBits;
    const Word lastMask = lastBits == 0 ? ~Word(0) : (Word(1) << lastBits) - 1;
    std::vector<Word> none(words, 0);
    int backgroundCount = 0;
    for (int by = 0; by < ink.height; ++by) {
        const Word* here = ink.Row(by);
        const Word* above = by > 0 ? ink.Row(by - 1) : none.data();
        const Word* below = by + 1 < ink.height ? ink.Row(by + 1) : none.data();
        for (size_t w = 0; w < words; ++w) {
            const Word toLeft = here[w] << 1 | (w > 0 ? here[w - 1] >> (WordBits - 1) : 0);  // ink left of the cell
            const Word toRight = here[w] >> 1 | (w + 1 < words ? here[w + 1] << (WordBits - 1) : 0);
            Word background = ~here[w] & (toLeft | toRight | above[w] | below[w]);
            if (w + 1 == words) background &= lastMask;
            backgroundCount += __builtin_popcountll(background);
            for (Word marked = here[w] | background; marked; marked &= marked - 1) {
                const int bit = __builtin_ctzll(marked);
                points.push_back({int(w) * WordBits + bit, by, int((here[w] >> bit) & 1)});
            }
        }
    }
    return backgroundCount;
}

// Step 6: a ring of background points just outside every row's and every column's ink.
void AddRing(const InkRows& ink, std::vector<TextPoint>& points) {
    for (int by = 0; by < ink.height; ++by) {
        int first = -1, last = -1;
        for (int bx = 0; bx < ink.width; ++bx)
            if (ink.Has(bx, by)) {
                if (first < 0) first = bx;
                last = bx;
            }
        if (first < 0) continue;
        points.push_back({first - 1, by, 0});
        points.push_back({last + 1, by, 0});
    }
    for (int bx = 0; bx < ink.width; ++bx) {
        int first = -1, last = -1;
        for (int by = 0; by < ink.height; ++by)
            if (ink.Has(bx, by)) {
                if (first < 0) first = by;
                last = by;
            }
        if (first < 0) continue;
        points.push_back({bx, first - 1, 0});
        points.push_back({bx, last + 1, 0});
    }
}

// The builder on any picture holding the drawing: only its ink pixels count, wherever they lie.
TextTemplate BuildFromInk(const PixelImage& picture) {
    TextTemplate out;
    Rect box;
    if (picture.empty() || !FindInkBox(picture, box)) return out;  // step 1: the ink box B
    const int bw = box.w, bh = box.h;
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

    const InkRows ink = ReadInk(picture, box);
    out.points.reserve(size_t(bw) * size_t(bh) / 2 + 8);
    const int backgroundCount = CollectPoints(ink, out.points);  // steps 3 to 5
    int base = 1;
    if (backgroundCount < 5) {
        AddRing(ink, out.points);
        out.points[1] = {bw + 2, bh + 2, 0};
        base = 2;  // the ring lies outside the box: the template grows by 2 in each direction
    }
    // Step 7: rebase so that the template area's top-left corner is (1, 1).
    for (size_t i = 2; i < out.points.size(); ++i) {
        out.points[i].dx += base;
        out.points[i].dy += base;
    }
    PlanTextSearch(out);
    return out;
}

}  // namespace

TextTemplate BuildTextTemplate(const PixelImage& cut) { return BuildFromInk(cut); }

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
    // The template depends only on where the ink lies relative to its box, so it is built from the
    // whole drawing: no cut of it is needed.
    PixelImage picture;
    const bool read = ReadPixels(surface, picture);
    platform::ReleaseSurface(surface);
    if (!read) return {};
    return BuildFromInk(picture);
}
