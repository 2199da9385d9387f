// FindPicture: a row scan for the anchor colour, then the segments where it matched.
// The scan compares eight pixels at a time (AVX2 where the processor has it, else four with SSE2,
// saturating differences per byte; cpu_features.h), and with the anchor also a second pixel of the
// template, so that the segment check runs only at the very few positions that show both.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/capture.h"
#include "engine/cpu_features.h"
#include "engine/game_globals.h"
#include "engine/pictures.h"
#include "engine/recognition_trace.h"

namespace {

inline bool Within(uint32_t a, uint32_t b, uint32_t tolerance) {
    const int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
    const int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
    const int db = int(a & 0xFF) - int(b & 0xFF);
    return uint32_t(dr < 0 ? -dr : dr) <= tolerance && uint32_t(dg < 0 ? -dg : dg) <= tolerance &&
           uint32_t(db < 0 ? -db : db) <= tolerance;
}

struct SegmentPixel {
    ptrdiff_t offset;  // from the anchor's picture pixel
    uint32_t colour;
};

// Every non-transparent pixel of every segment, segment by segment, as offsets in a picture of
// the given width.
std::vector<SegmentPixel> LaySegments(const PictureTemplate& t, int32_t pictureWidth) {
    std::vector<SegmentPixel> laid;
    const Point a = t.anchor();
    for (const PictureSegment& s : t.segments) {
        for (int i = 0; i < s.length; ++i) {
            // (bx, by) from 1 inside the box
            const int bx = t.alongRows ? s.first + i : s.line;
            const int by = t.alongRows ? s.line : s.first + i;
            const uint32_t colour = t.picture.at(t.box.x + bx - 1, t.box.y + by - 1);
            if (colour == t.transparent) continue;
            laid.push_back({ptrdiff_t(by - a.y) * pictureWidth + ptrdiff_t(bx - a.x), colour});
        }
    }
    return laid;
}

inline bool SegmentsMatch(const uint32_t* anchorPixel, const std::vector<SegmentPixel>& laid, uint32_t tolerance) {
    for (const SegmentPixel& p : laid)
        if (!Within(anchorPixel[p.offset], p.colour, tolerance)) return false;
    return true;
}

// What a candidate must show before its segments are checked: the anchor's colour under the anchor,
// and the colour of a second template pixel (the one least like the anchor, farthest from it) under
// that pixel. Both are pixels of the segments, so a position that fails either fails the segments.
struct CandidateTest {
    uint32_t anchorColour = 0;
    ptrdiff_t secondOffset = 0;  // from the anchor's picture pixel
    uint32_t secondColour = 0;
    uint32_t tolerance = 0;
};

int ColourDistance(uint32_t a, uint32_t b) {
    int largest = 0;
    for (int shift : {16, 8, 0}) largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return largest;
}

CandidateTest MakeCandidateTest(const std::vector<SegmentPixel>& laid, uint32_t anchorColour, uint32_t tolerance) {
    CandidateTest test{anchorColour, 0, anchorColour, tolerance};
    int bestDistance = -1;
    ptrdiff_t bestReach = -1;
    for (const SegmentPixel& p : laid) {
        const int distance = ColourDistance(p.colour, anchorColour);
        const ptrdiff_t reach = p.offset < 0 ? -p.offset : p.offset;
        if (distance > bestDistance || (distance == bestDistance && reach > bestReach)) {
            test.secondOffset = p.offset;
            test.secondColour = p.colour;
            bestDistance = distance;
            bestReach = reach;
        }
    }
    return test;
}

#ifdef QUILLET_X86
// Eight pixels at a time: per colour byte the saturated difference both ways, less the
// tolerance, must be zero; the unused top byte always passes.
__attribute__((target("avx2"))) inline unsigned WithinAvx2(const uint32_t* pixels, __m256i wanted, __m256i allowed) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
    const __m256i difference = _mm256_or_si256(_mm256_subs_epu8(v, wanted), _mm256_subs_epu8(wanted, v));
    const __m256i over = _mm256_subs_epu8(difference, allowed);
    // A pixel passes when its 32-bit lane is all zero.
    return unsigned(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(over, _mm256_setzero_si256()))));
}

__attribute__((target("avx2"))) int NextCandidateAvx2(const uint32_t* row, int& x, int xLast, const CandidateTest& t) {
    const __m256i anchor = _mm256_set1_epi32(int32_t(t.anchorColour));
    const __m256i second = _mm256_set1_epi32(int32_t(t.secondColour));
    const __m256i allowed = _mm256_set1_epi32(int32_t(0xFF000000u | t.tolerance << 16 | t.tolerance << 8 | t.tolerance));
    for (; x + 7 <= xLast; x += 8) {
        unsigned lanes = WithinAvx2(row + x, anchor, allowed);
        if (lanes) lanes &= WithinAvx2(row + x + t.secondOffset, second, allowed);
        if (lanes) return x + __builtin_ctz(lanes);
    }
    return -1;
}

__attribute__((target("sse2"))) inline unsigned WithinSse2(const uint32_t* pixels, __m128i wanted, __m128i allowed) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i difference = _mm_or_si128(_mm_subs_epu8(v, wanted), _mm_subs_epu8(wanted, v));
    const __m128i over = _mm_subs_epu8(difference, allowed);
    return unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(over, _mm_setzero_si128()))));
}

__attribute__((target("sse2"))) int NextCandidateSse2(const uint32_t* row, int& x, int xLast, const CandidateTest& t) {
    const __m128i anchor = _mm_set1_epi32(int32_t(t.anchorColour));
    const __m128i second = _mm_set1_epi32(int32_t(t.secondColour));
    const __m128i allowed = _mm_set1_epi32(int32_t(0xFF000000u | t.tolerance << 16 | t.tolerance << 8 | t.tolerance));
    for (; x + 3 <= xLast; x += 4) {
        unsigned lanes = WithinSse2(row + x, anchor, allowed);
        if (lanes) lanes &= WithinSse2(row + x + t.secondOffset, second, allowed);
        if (lanes) return x + __builtin_ctz(lanes);
    }
    return -1;
}
#endif

// The next x in [x, xLast] of the row that passes the candidate test, or -1.
inline int NextCandidate(const uint32_t* row, int x, int xLast, const CandidateTest& t, VectorPath path) {
#ifdef QUILLET_X86
    if (path >= VectorPath::Avx2) {
        const int found = NextCandidateAvx2(row, x, xLast, t);
        if (found >= 0) return found;
    }
    if (path >= VectorPath::Sse2) {
        const int found = NextCandidateSse2(row, x, xLast, t);
        if (found >= 0) return found;
    }
#else
    (void)path;
#endif
    for (; x <= xLast; ++x)
        if (Within(row[x], t.anchorColour, t.tolerance) && Within(row[x + t.secondOffset], t.secondColour, t.tolerance))
            return x;
    return -1;
}

}  // namespace

bool FindPictureInImage(const PixelImage& image, const PictureTemplate& t, Rect area, Point& at) {
    at = {};
    if (size_t(t.picture.width) * size_t(t.picture.height) < 2 || t.segments.empty() || image.empty()) return false;
    if (t.box.w > image.width || t.box.h > image.height) return false;
    const Point a = t.anchor();  // from 1 inside the box
    const uint32_t anchorColour = t.picture.at(t.box.x + a.x - 1, t.box.y + a.y - 1);
    const uint32_t tolerance = uint32_t(std::clamp(t.tolerance, 0, 255));
    const std::vector<SegmentPixel> laid = LaySegments(t, image.width);
    const CandidateTest test = MakeCandidateTest(laid, anchorColour, tolerance);
    const VectorPath path = SearchVectorPath();

    // Anchor positions (px, py), counted from 0, that keep the whole box inside the picture.
    const int xFirst = a.x - 1, xLast = image.width - t.box.w + a.x - 1;
    const int yFirst = a.y - 1, yLast = image.height - t.box.h + a.y - 1;
    for (int py = yFirst; py <= yLast; ++py) {
        const uint32_t* row = image.row(py);
        for (int px = xFirst; px <= xLast; ++px) {
            px = NextCandidate(row, px, xLast, test, path);
            if (px < 0) break;
            if (SegmentsMatch(row + px, laid, tolerance)) {
                // A place that client coordinates cannot name (an area near the ends of the
                // 32-bit range) is no answer.
                const int64_t x = int64_t(area.x) + px - a.x + t.centre.x;
                const int64_t y = int64_t(area.y) + py - a.y + t.centre.y;
                if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return false;
                at = {int32_t(x), int32_t(y)};
                return true;
            }
        }
    }
    return false;
}

bool FindPicture(const PictureTemplate& t, Rect area, Point& at) {
    at = {};
    PixelImage image;
    SearchTrace trace(t, area, at, image);
    if (size_t(t.picture.width) * size_t(t.picture.height) < 2) return false;
    {
        Capture capture = CaptureArea(GameWindow.load(), area, true, true);
        if (!capture) return false;
        const bool read = ReadPixels(capture, image);
        ReleaseCapture(capture);
        if (!read) return false;
    }
    return trace.Result(FindPictureInImage(image, t, area, at));
}
