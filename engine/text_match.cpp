// The inner loop of the text search. Candidates are visited in the scan order; the first one whose
// points all match is the result. A candidate matches only when every point matches, so the order
// of the checks within a candidate changes no result: each candidate first meets the planned first
// checks (see text_template_plan.cpp), and one that passes them is checked against every point in
// the two-ended order. Neighbouring candidates of a row meet the first checks together (8 at a time
// with AVX2 where the processor has it, else 4 with SSE2, else one by one).
#include "engine/text_match.h"

#include <vector>

#include "engine/cpu_features.h"

namespace textmatch {

namespace {

constexpr size_t FirstChecks = CompiledTemplate::FirstChecks;

// The candidates of a search and the order of their rows.
struct Window {
    int xFirst, xLast, yFirst, yLast;
    bool bottomUp;
    int Rows() const { return yLast - yFirst + 1; }
    int Row(int step) const { return bottomUp ? yLast - step : yFirst + step; }
    int Columns() const { return xLast - xFirst + 1; }
};

// Point index of position j (from 0) of the two-ended order over points 2 .. n-1.
inline size_t OrderIndex(size_t j, size_t n) { return (j % 2 == 0) ? 2 + j / 2 : n - 1 - j / 2; }

inline ptrdiff_t OffsetOf(const TextPoint& p, int32_t width) {
    return ptrdiff_t(p.dy - 1) * width + ptrdiff_t(p.dx - 1);
}

// Every point of the template in the two-ended order, the anchor left out (its pixel is the key,
// or was compared with the fixed colour already).
bool AllPointsMatch(const uint32_t* corner, uint32_t key, const CompiledTemplate& c) {
    const std::vector<TextPoint>& points = c.source->points;
    const size_t n = points.size();
    for (size_t j = 0; j < n - 2; ++j) {
        const size_t i = OrderIndex(j, n);
        if (i == c.anchorIndex) continue;
        const TextPoint& p = points[i];
        if (p.dx < 1 || p.dy < 1 || p.dx > c.width || p.dy > c.height) return false;  // never read outside
        if ((corner[OffsetOf(p, c.pictureWidth)] == key) != (p.isInk != 0)) return false;
    }
    return true;
}

// One candidate alone.
bool Matches(const uint32_t* corner, bool fixedKey, uint32_t fixedColour, const CompiledTemplate& c) {
    const uint32_t key = fixedKey ? fixedColour : corner[c.anchor];
    if (corner[c.anchor] != key) return false;
    for (size_t k = 0; k < FirstChecks; ++k) {
        const uint32_t equal = corner[c.offsets[k]] == key ? 0xFFFFFFFFu : 0u;
        if (equal != c.inkMasks[k]) return false;
    }
    return AllPointsMatch(corner, key, c);
}

// Of a group of neighbouring candidates that passed the first checks (bits of `alive`), the first
// whose points all match, or -1.
int FirstFullMatch(const uint32_t* corner, unsigned alive, bool fixedKey, uint32_t fixedColour,
                   const CompiledTemplate& c) {
    for (; alive; alive &= alive - 1) {
        const int lane = __builtin_ctz(alive);
        const uint32_t* candidate = corner + lane;
        if (AllPointsMatch(candidate, fixedKey ? fixedColour : candidate[c.anchor], c)) return lane;
    }
    return -1;
}

bool SearchScalar(const PixelImage& image, const CompiledTemplate& c, bool fixedKey, uint32_t fixedColour,
                  const Window& w, Point& corner) {
    for (int step = 0; step < w.Rows(); ++step) {
        const int ty = w.Row(step);
        const uint32_t* row = image.row(ty);
        for (int tx = w.xFirst; tx <= w.xLast; ++tx)
            if (Matches(row + tx, fixedKey, fixedColour, c)) {
                corner = {tx, ty};
                return true;
            }
    }
    return false;
}

#ifdef QUILLET_X86
// The vector searches take each row in groups of neighbouring candidates. The first checks go in
// stages of 4, 4 and 8 without a branch inside a stage: most groups are dropped whole by the first
// stage. A row's last group is moved back to end on xLast; the candidates it visits again were
// rejected already and are rejected again, so the first match found is still the first.

__attribute__((target("avx2"))) inline __m256i ChecksAvx2(const uint32_t* corner, __m256i key, __m256i ok,
                                                          const CompiledTemplate& c, const __m256i* inverts,
                                                          size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(corner + c.offsets[k]));
        ok = _mm256_and_si256(ok, _mm256_xor_si256(_mm256_cmpeq_epi32(v, key), inverts[k]));
    }
    return ok;
}

__attribute__((target("avx2"))) inline unsigned LanesAvx2(__m256i ok) {
    return unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(ok)));
}

// Candidates tx .. tx + 7 of one row that pass the first checks (bits).
__attribute__((target("avx2"))) inline unsigned FirstChecksAvx2(const uint32_t* corner, bool fixedKey,
                                                                __m256i fixed, const CompiledTemplate& c,
                                                                const __m256i* inverts) {
    const __m256i anchor = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(corner + c.anchor));
    const __m256i key = fixedKey ? fixed : anchor;
    __m256i ok = ChecksAvx2(corner, key, _mm256_cmpeq_epi32(anchor, key), c, inverts, 0, 4);
    if (!LanesAvx2(ok)) return 0;
    ok = ChecksAvx2(corner, key, ok, c, inverts, 4, 8);
    if (!LanesAvx2(ok)) return 0;
    return LanesAvx2(ChecksAvx2(corner, key, ok, c, inverts, 8, FirstChecks));
}

// At least 8 candidates per row.
__attribute__((target("avx2"))) bool SearchAvx2(const PixelImage& image, const CompiledTemplate& c, bool fixedKey,
                                                uint32_t fixedColour, const Window& w, Point& corner) {
    const __m256i fixed = _mm256_set1_epi32(int32_t(fixedColour));
    __m256i inverts[FirstChecks];
    for (size_t k = 0; k < FirstChecks; ++k) inverts[k] = _mm256_set1_epi32(int32_t(~c.inkMasks[k]));
    const int lastGroup = w.xLast - 7;
    for (int step = 0; step < w.Rows(); ++step) {
        const int ty = w.Row(step);
        const uint32_t* row = image.row(ty);
        for (int tx = w.xFirst;; tx += 8) {
            if (tx > lastGroup) tx = lastGroup;
            if (const unsigned alive = FirstChecksAvx2(row + tx, fixedKey, fixed, c, inverts)) {
                const int lane = FirstFullMatch(row + tx, alive, fixedKey, fixedColour, c);
                if (lane >= 0) {
                    corner = {tx + lane, ty};
                    return true;
                }
            }
            if (tx == lastGroup) break;
        }
    }
    return false;
}

__attribute__((target("sse2"))) inline __m128i ChecksSse2(const uint32_t* corner, __m128i key, __m128i ok,
                                                          const CompiledTemplate& c, const __m128i* inverts,
                                                          size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(corner + c.offsets[k]));
        ok = _mm_and_si128(ok, _mm_xor_si128(_mm_cmpeq_epi32(v, key), inverts[k]));
    }
    return ok;
}

__attribute__((target("sse2"))) inline unsigned LanesSse2(__m128i ok) {
    return unsigned(_mm_movemask_ps(_mm_castsi128_ps(ok)));
}

__attribute__((target("sse2"))) inline unsigned FirstChecksSse2(const uint32_t* corner, bool fixedKey, __m128i fixed,
                                                                const CompiledTemplate& c, const __m128i* inverts) {
    const __m128i anchor = _mm_loadu_si128(reinterpret_cast<const __m128i*>(corner + c.anchor));
    const __m128i key = fixedKey ? fixed : anchor;
    __m128i ok = ChecksSse2(corner, key, _mm_cmpeq_epi32(anchor, key), c, inverts, 0, 4);
    if (!LanesSse2(ok)) return 0;
    ok = ChecksSse2(corner, key, ok, c, inverts, 4, 8);
    if (!LanesSse2(ok)) return 0;
    return LanesSse2(ChecksSse2(corner, key, ok, c, inverts, 8, FirstChecks));
}

// At least 4 candidates per row.
__attribute__((target("sse2"))) bool SearchSse2(const PixelImage& image, const CompiledTemplate& c, bool fixedKey,
                                                uint32_t fixedColour, const Window& w, Point& corner) {
    const __m128i fixed = _mm_set1_epi32(int32_t(fixedColour));
    __m128i inverts[FirstChecks];
    for (size_t k = 0; k < FirstChecks; ++k) inverts[k] = _mm_set1_epi32(int32_t(~c.inkMasks[k]));
    const int lastGroup = w.xLast - 3;
    for (int step = 0; step < w.Rows(); ++step) {
        const int ty = w.Row(step);
        const uint32_t* row = image.row(ty);
        for (int tx = w.xFirst;; tx += 4) {
            if (tx > lastGroup) tx = lastGroup;
            if (const unsigned alive = FirstChecksSse2(row + tx, fixedKey, fixed, c, inverts)) {
                const int lane = FirstFullMatch(row + tx, alive, fixedKey, fixedColour, c);
                if (lane >= 0) {
                    corner = {tx + lane, ty};
                    return true;
                }
            }
            if (tx == lastGroup) break;
        }
    }
    return false;
}
#endif

}  // namespace

bool Compile(const TextTemplate& tmpl, const TextSearchPlan& plan, int32_t pictureWidth, CompiledTemplate& out) {
    out = {};
    if (!plan.searchable || pictureWidth <= 0) return false;
    out.source = &tmpl;
    out.pictureWidth = pictureWidth;
    out.width = plan.width;
    out.height = plan.height;
    out.anchorIndex = plan.anchorIndex;
    out.anchor = OffsetOf(plan.anchor, pictureWidth);
    for (size_t k = 0; k < FirstChecks; ++k) {
        out.offsets[k] = OffsetOf(plan.first[k], pictureWidth);
        out.inkMasks[k] = plan.first[k].isInk ? 0xFFFFFFFFu : 0u;
    }
    return true;
}

bool MatchesAt(const uint32_t* corner, const CompiledTemplate& compiled) {
    return Matches(corner, false, 0, compiled);
}

bool Search(const PixelImage& image, const CompiledTemplate& compiled, int32_t colour, int xFirst, int xLast,
            int yFirst, int yLast, int order, Point& corner) {
    corner = {};
    if (!compiled.source || compiled.pictureWidth != image.width || xFirst > xLast || yFirst > yLast) return false;
    const bool fixedKey = colour != -1;
    const uint32_t fixedColour = uint32_t(colour) & ColourMask;
    const Window w{xFirst, xLast, yFirst, yLast, order == BottomUp};
#ifdef QUILLET_X86
    const VectorPath path = SearchVectorPath();
    if (w.Columns() >= 8 && path >= VectorPath::Avx2)
        return SearchAvx2(image, compiled, fixedKey, fixedColour, w, corner);
    if (w.Columns() >= 4 && path >= VectorPath::Sse2)
        return SearchSse2(image, compiled, fixedKey, fixedColour, w, corner);
#endif
    return SearchScalar(image, compiled, fixedKey, fixedColour, w, corner);
}

}  // namespace textmatch
