// Picture templates (MakePictureTemplate): extent, centre offset, orientation and up to
// 14 scored segments of a small picture.
#include "engine/pictures.h"

#include <algorithm>

namespace {

constexpr size_t MaxSegments = 14;

// Moves the low byte into bits 16 to 23 and the third byte into the low byte, giving the same
// layout as decoded pixels, then masks it like them.
uint32_t MaskedColour(uint32_t colourReference) {
    const uint32_t red = colourReference & 0xFF;
    const uint32_t green = (colourReference >> 8) & 0xFF;
    const uint32_t blue = (colourReference >> 16) & 0xFF;
    return (red << 16 | green << 8 | blue) & ColourMask;
}

// Levels 1 to 10 give 8 to 80 per colour byte, e.g. 3 gives 24. Anything below 1 is treated as 1,
// anything above 10 as 10.
int32_t ToleranceOf(int level) {
    if (level < 1) return 8;
    if (level > 10) return 80;
    return 8 * level;
}

}  // namespace

// The first segment's first non-transparent position, counted from 1 inside the box; zero when
// there are no segments.
Point PictureTemplate::anchor() const {
    if (segments.empty()) return {};
    const PictureSegment& s = segments.front();
    return alongRows ? Point{s.first, s.line} : Point{s.line, s.first};
}

PictureTemplate MakePictureTemplate(const PixelImage& source, uint32_t transparentColour, int toleranceLevel) {
    PictureTemplate t;
    t.transparent = MaskedColour(transparentColour);
    t.tolerance = ToleranceOf(toleranceLevel);
    // A pixel buffer that disagrees with the stated size is refused along with an empty one.
    if (source.empty() || source.pixels.size() != size_t(source.width) * size_t(source.height)) {
        t.error = "picture template: empty picture";
        return t;
    }
    t.picture = source;
    // Masking here makes later comparisons against the masked transparent colour consistent.
    for (uint32_t& p : t.picture.pixels) p &= ColourMask;
    const PixelImage& pic = t.picture;
    if (size_t(pic.width) * size_t(pic.height) < 2) {
        t.error = "picture template: fewer than 2 pixels";
        return t;
    }

    // Step 3: bounding box of the pixels that are not the transparent colour.
    int left = pic.width, top = pic.height, right = -1, bottom = -1;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            if (pic.at(x, y) != t.transparent) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) {
        t.error = "picture template: every pixel is transparent";
        return t;
    }
    t.box = {left, top, right - left + 1, bottom - top + 1};
    // Half the box, rounded down: a 7 x 5 box gives a centre offset of {3, 2}.
    t.centre = {t.box.w / 2, t.box.h / 2};
    // Lines run along the longer side; a square box uses rows.
    t.alongRows = t.box.w >= t.box.h;

    // Step 4: one candidate line per row (or column) of the box.
    const int lineCount = t.alongRows ? t.box.h : t.box.w;
    const int lineLength = t.alongRows ? t.box.w : t.box.h;
    auto pixel = [&](int line, int position) {  // both from 0 inside the box
        return t.alongRows ? pic.at(left + position, top + line) : pic.at(left + line, top + position);
    };
    std::vector<PictureSegment> lines;
    lines.reserve(size_t(lineCount));
    for (int line = 0; line < lineCount; ++line) {
        PictureSegment s;
        s.line = line + 1;
        int first = -1, last = -1;
        for (int position = 0; position < lineLength; ++position) {
            if (pixel(line, position) != t.transparent) {
                if (first < 0) first = position;
                last = position;
            }
            // Score counts colour changes between neighbours along the whole line, transparent
            // included: transparent, red, red, blue scores 2.
            if (position > 0 && pixel(line, position) != pixel(line, position - 1)) ++s.score;
        }
        if (first >= 0) {
            s.first = first + 1;
            s.length = last - first + 1;
        }
        // A changeless line gets score 1 when its length exceeds its 1-based start, e.g. first 1
        // and length 4. An all-transparent line stays at 0.
        if (s.score == 0 && s.length > s.first) s.score = 1;
        lines.push_back(s);
    }

    // Step 5: the scores in descending order, at most 14, no zeros; each taken by the first line
    // not yet taken that has it (a stable sort gives exactly that).
    std::stable_sort(lines.begin(), lines.end(),
                     [](const PictureSegment& a, const PictureSegment& b) { return a.score > b.score; });
    for (const PictureSegment& s : lines) {
        // Sorted order means the first zero ends the list, so no zero-scored line is ever kept.
        if (t.segments.size() == MaxSegments || s.score == 0) break;
        t.segments.push_back(s);
    }
    if (t.segments.empty()) t.error = "picture template: no line to compare";
    return t;
}

PictureTemplate MakePictureTemplate(std::span<const uint8_t> bmp, uint32_t transparentColour, int toleranceLevel) {
    PixelImage picture;
    std::string error;
    // A decoding failure still returns a template with the transparent colour and tolerance set,
    // carrying the decoder's message as its error.
    if (!DecodeBmp(bmp, picture, error)) {
        PictureTemplate t;
        t.transparent = MaskedColour(transparentColour);
        t.tolerance = ToleranceOf(toleranceLevel);
        t.error = error;
        return t;
    }
    return MakePictureTemplate(picture, transparentColour, toleranceLevel);
}
