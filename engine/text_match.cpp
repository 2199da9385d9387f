// The inner loop of the text search. Candidates are visited in the scan order and each is tested
// in the two-ended checking order; the first checks of that order are made for four neighbouring
// candidates at once (SSE2 compares), which drops nearly every candidate without a branch, and
// the few that pass continue the same order one by one. The result is the first candidate in the
// scan order whose points all match, exactly as a one-candidate-at-a-time loop would find it.
#include "engine/text_match.h"

#include <algorithm>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define QUILLET_TEXT_SSE2 1
#endif

namespace textmatch {

namespace {

// How many checks of the order are made four candidates at a time.
constexpr size_t VectorChecks = 3;

inline bool RestMatches(const uint32_t* corner, uint32_t key, const CompiledTemplate& c, size_t from) {
    const size_t n = c.offsets.size();
    for (size_t k = from; k < n; ++k) {
        const uint32_t equal = corner[c.offsets[k]] == key ? 0xFFFFFFFFu : 0u;
        if (equal != c.inkMasks[k]) return false;
    }
    return true;
}

// Scalar test of one candidate from the first check on.
inline bool Matches(const uint32_t* corner, bool fixedKey, uint32_t fixedColour, const CompiledTemplate& c) {
    const uint32_t key = fixedKey ? fixedColour : corner[c.anchor];
    if (fixedKey && corner[c.anchor] != key) return false;
    return RestMatches(corner, key, c, 0);
}

// The candidates of one row, left to right; returns the first matching tx or -1.
int SearchRow(const uint32_t* row, int xFirst, int xLast, bool fixedKey, uint32_t fixedColour,
              const CompiledTemplate& c) {
    int tx = xFirst;
#ifdef QUILLET_TEXT_SSE2
    const size_t vectorChecks = std::min(VectorChecks, c.offsets.size());
    if (vectorChecks > 0) {
        const __m128i fixed = _mm_set1_epi32(int32_t(fixedColour));
        const __m128i allOnes = _mm_set1_epi32(-1);
        __m128i inverts[VectorChecks];
        for (size_t k = 0; k < vectorChecks; ++k)
            inverts[k] = c.inkMasks[k] ? _mm_setzero_si128() : allOnes;  // background: must differ
        for (; tx + 3 <= xLast; tx += 4) {
            const uint32_t* corner = row + tx;
            const __m128i anchor = _mm_loadu_si128(reinterpret_cast<const __m128i*>(corner + c.anchor));
            __m128i key = anchor;
            __m128i ok = allOnes;
            if (fixedKey) {
                key = fixed;
                ok = _mm_cmpeq_epi32(anchor, fixed);
            }
            for (size_t k = 0; k < vectorChecks; ++k) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(corner + c.offsets[k]));
                ok = _mm_and_si128(ok, _mm_xor_si128(_mm_cmpeq_epi32(v, key), inverts[k]));
            }
            int survivors = _mm_movemask_ps(_mm_castsi128_ps(ok));
            while (survivors) {
                const int lane = __builtin_ctz(unsigned(survivors));
                survivors &= survivors - 1;
                const uint32_t* candidate = corner + lane;
                const uint32_t k = fixedKey ? fixedColour : candidate[c.anchor];
                if (RestMatches(candidate, k, c, vectorChecks)) return tx + lane;
            }
        }
    }
#endif
    for (; tx <= xLast; ++tx)
        if (Matches(row + tx, fixedKey, fixedColour, c)) return tx;
    return -1;
}

}  // namespace

bool Compile(const TextTemplate& tmpl, int32_t pictureWidth, CompiledTemplate& out) {
    out = {};
    if (tmpl.empty() || pictureWidth <= 0) return false;
    const int32_t tw = tmpl.width(), th = tmpl.height();
    const size_t n = tmpl.points.size();
    size_t anchorIndex = n;
    for (size_t i = 2; i < n; ++i) {
        const TextPoint& p = tmpl.points[i];
        if (p.dx < 1 || p.dy < 1 || p.dx > tw || p.dy > th) return false;
        if (anchorIndex == n && p.isInk) anchorIndex = i;
    }
    if (anchorIndex == n) return false;
    auto offsetOf = [&](const TextPoint& p) { return ptrdiff_t(p.dy - 1) * pictureWidth + ptrdiff_t(p.dx - 1); };
    out.anchor = offsetOf(tmpl.points[anchorIndex]);
    out.offsets.reserve(n - 2);
    out.inkMasks.reserve(n - 2);
    // Two-ended order: 3, last, 4, second-to-last, ... until the two ends meet.
    size_t front = 2, back = n - 1;
    bool fromFront = true;
    while (front <= back) {
        const size_t i = fromFront ? front++ : back--;
        fromFront = !fromFront;
        if (i == anchorIndex) continue;  // the anchor always has the key colour
        out.offsets.push_back(offsetOf(tmpl.points[i]));
        out.inkMasks.push_back(tmpl.points[i].isInk ? 0xFFFFFFFFu : 0u);
    }
    return true;
}

bool Search(const PixelImage& image, const CompiledTemplate& compiled, int32_t colour, int xFirst, int xLast,
            int yFirst, int yLast, int order, Point& corner) {
    corner = {};
    if (xFirst > xLast || yFirst > yLast) return false;
    const bool fixedKey = colour != -1;
    const uint32_t fixedColour = uint32_t(colour) & ColourMask;
    const bool bottomUp = order == BottomUp;
    for (int step = 0; step <= yLast - yFirst; ++step) {
        const int ty = bottomUp ? yLast - step : yFirst + step;
        const int tx = SearchRow(image.row(ty), xFirst, xLast, fixedKey, fixedColour, compiled);
        if (tx >= 0) {
            corner = {tx, ty};
            return true;
        }
    }
    return false;
}

}  // namespace textmatch
