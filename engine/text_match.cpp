// The inner loop of the text search. Candidates are visited in the scan order; the first one whose
// points all match is the result. A candidate matches only when every point matches, so the order
// of the checks within a candidate changes no result: each candidate first meets the planned first
// checks (see text_template_plan.cpp), and one that passes them is checked against every point in
// the two-ended order. Neighbouring candidates of a row meet the first checks together (8 at a time
// with AVX2 where the processor has it, else 4 with SSE2, else one by one; cpu_features.h).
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
// stages of 2, 2, 4 and 8 without a branch inside a stage; the first stage's two checks (the
// background point next to the anchor and the ink point farthest from it) drop nearly every group
// of a plain patch or of texture, so they are kept in registers for the whole search. A row's last
// group is moved back to end on xLast; the candidates it visits again were rejected already and
// are rejected again, so the first match found is still the first.

// Checks from .. to - 1 of the group at `corner`, on top of `ok`.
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

// Stage one of the group at `corner`: the anchor (for a fixed key) and the first two checks.
struct StageOneAvx2 {
    ptrdiff_t anchor, first, second;
    __m256i fixed, firstInvert, secondInvert;

    template <bool FixedKey>
    __attribute__((target("avx2"))) __m256i Key(const uint32_t* group) const {
        return FixedKey ? fixed : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group + anchor));
    }
    template <bool FixedKey>
    __attribute__((target("avx2"))) __m256i Ok(const uint32_t* group, __m256i key) const {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group + first));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group + second));
        __m256i ok = _mm256_and_si256(_mm256_xor_si256(_mm256_cmpeq_epi32(a, key), firstInvert),
                                      _mm256_xor_si256(_mm256_cmpeq_epi32(b, key), secondInvert));
        if (FixedKey)
            ok = _mm256_and_si256(
                ok, _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(group + anchor)), key));
        return ok;
    }
};

// The rest of a group that passed stage one: the first lane whose candidate matches, or -1.
template <bool FixedKey>
__attribute__((target("avx2"))) inline int RestAvx2(const uint32_t* group, __m256i key, __m256i ok,
                                                    const CompiledTemplate& c, const __m256i* inverts,
                                                    uint32_t fixedColour) {
    if (!LanesAvx2(ok = ChecksAvx2(group, key, ok, c, inverts, 2, 4))) return -1;
    if (!LanesAvx2(ok = ChecksAvx2(group, key, ok, c, inverts, 4, 8))) return -1;
    const unsigned alive = LanesAvx2(ChecksAvx2(group, key, ok, c, inverts, 8, FirstChecks));
    return alive ? FirstFullMatch(group, alive, FixedKey, fixedColour, c) : -1;
}

// At least 8 candidates per row. FixedKey: the key is the given colour (the anchor must have it).
// Pairs of groups meet stage one together, one branch for both.
template <bool FixedKey>
__attribute__((target("avx2"))) bool SearchAvx2(const PixelImage& image, const CompiledTemplate& c,
                                                uint32_t fixedColour, const Window& w, Point& corner) {
    __m256i inverts[FirstChecks];
    for (size_t k = 0; k < FirstChecks; ++k) inverts[k] = _mm256_set1_epi32(int32_t(~c.inkMasks[k]));
    const StageOneAvx2 one{c.anchor, c.offsets[0], c.offsets[1], _mm256_set1_epi32(int32_t(fixedColour)),
                           inverts[0], inverts[1]};
    const int lastGroup = w.xLast - 7;
    for (int step = 0; step < w.Rows(); ++step) {
        const int ty = w.Row(step);
        const uint32_t* row = image.row(ty);
        int tx = w.xFirst;
        for (; tx + 8 <= lastGroup; tx += 16) {
            const uint32_t* group = row + tx;
            const __m256i key = one.Key<FixedKey>(group), nextKey = one.Key<FixedKey>(group + 8);
            const __m256i ok = one.Ok<FixedKey>(group, key), nextOk = one.Ok<FixedKey>(group + 8, nextKey);
            if (!LanesAvx2(_mm256_or_si256(ok, nextOk))) continue;
            int lane = LanesAvx2(ok) ? RestAvx2<FixedKey>(group, key, ok, c, inverts, fixedColour) : -1;
            if (lane < 0 && LanesAvx2(nextOk)) {
                lane = RestAvx2<FixedKey>(group + 8, nextKey, nextOk, c, inverts, fixedColour);
                if (lane >= 0) lane += 8;
            }
            if (lane >= 0) {
                corner = {tx + lane, ty};
                return true;
            }
        }
        // What is left of the row, its last group moved back to end on xLast.
        for (;; tx += 8) {
            if (tx > lastGroup) tx = lastGroup;
            const uint32_t* group = row + tx;
            const __m256i key = one.Key<FixedKey>(group);
            const __m256i ok = one.Ok<FixedKey>(group, key);
            const int lane = LanesAvx2(ok) ? RestAvx2<FixedKey>(group, key, ok, c, inverts, fixedColour) : -1;
            if (lane >= 0) {
                corner = {tx + lane, ty};
                return true;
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

// Stage one of the group at `corner`: the anchor (for a fixed key) and the first two checks.
struct StageOneSse2 {
    ptrdiff_t anchor, first, second;
    __m128i fixed, firstInvert, secondInvert;

    template <bool FixedKey>
    __attribute__((target("sse2"))) __m128i Key(const uint32_t* group) const {
        return FixedKey ? fixed : _mm_loadu_si128(reinterpret_cast<const __m128i*>(group + anchor));
    }
    template <bool FixedKey>
    __attribute__((target("sse2"))) __m128i Ok(const uint32_t* group, __m128i key) const {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(group + first));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(group + second));
        __m128i ok = _mm_and_si128(_mm_xor_si128(_mm_cmpeq_epi32(a, key), firstInvert),
                                   _mm_xor_si128(_mm_cmpeq_epi32(b, key), secondInvert));
        if (FixedKey)
            ok = _mm_and_si128(ok, _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(group + anchor)), key));
        return ok;
    }
};

// The rest of a group that passed stage one: the first lane whose candidate matches, or -1.
template <bool FixedKey>
__attribute__((target("sse2"))) inline int RestSse2(const uint32_t* group, __m128i key, __m128i ok,
                                                    const CompiledTemplate& c, const __m128i* inverts,
                                                    uint32_t fixedColour) {
    if (!LanesSse2(ok = ChecksSse2(group, key, ok, c, inverts, 2, 4))) return -1;
    if (!LanesSse2(ok = ChecksSse2(group, key, ok, c, inverts, 4, 8))) return -1;
    const unsigned alive = LanesSse2(ChecksSse2(group, key, ok, c, inverts, 8, FirstChecks));
    return alive ? FirstFullMatch(group, alive, FixedKey, fixedColour, c) : -1;
}

// At least 4 candidates per row. Pairs of groups meet stage one together, one branch for both.
template <bool FixedKey>
__attribute__((target("sse2"))) bool SearchSse2(const PixelImage& image, const CompiledTemplate& c,
                                                uint32_t fixedColour, const Window& w, Point& corner) {
    __m128i inverts[FirstChecks];
    for (size_t k = 0; k < FirstChecks; ++k) inverts[k] = _mm_set1_epi32(int32_t(~c.inkMasks[k]));
    const StageOneSse2 one{c.anchor, c.offsets[0], c.offsets[1], _mm_set1_epi32(int32_t(fixedColour)),
                           inverts[0], inverts[1]};
    const int lastGroup = w.xLast - 3;
    for (int step = 0; step < w.Rows(); ++step) {
        const int ty = w.Row(step);
        const uint32_t* row = image.row(ty);
        int tx = w.xFirst;
        for (; tx + 4 <= lastGroup; tx += 8) {
            const uint32_t* group = row + tx;
            const __m128i key = one.Key<FixedKey>(group), nextKey = one.Key<FixedKey>(group + 4);
            const __m128i ok = one.Ok<FixedKey>(group, key), nextOk = one.Ok<FixedKey>(group + 4, nextKey);
            if (!LanesSse2(_mm_or_si128(ok, nextOk))) continue;
            int lane = LanesSse2(ok) ? RestSse2<FixedKey>(group, key, ok, c, inverts, fixedColour) : -1;
            if (lane < 0 && LanesSse2(nextOk)) {
                lane = RestSse2<FixedKey>(group + 4, nextKey, nextOk, c, inverts, fixedColour);
                if (lane >= 0) lane += 4;
            }
            if (lane >= 0) {
                corner = {tx + lane, ty};
                return true;
            }
        }
        // What is left of the row, its last group moved back to end on xLast.
        for (;; tx += 4) {
            if (tx > lastGroup) tx = lastGroup;
            const uint32_t* group = row + tx;
            const __m128i key = one.Key<FixedKey>(group);
            const __m128i ok = one.Ok<FixedKey>(group, key);
            const int lane = LanesSse2(ok) ? RestSse2<FixedKey>(group, key, ok, c, inverts, fixedColour) : -1;
            if (lane >= 0) {
                corner = {tx + lane, ty};
                return true;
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
        return fixedKey ? SearchAvx2<true>(image, compiled, fixedColour, w, corner)
                        : SearchAvx2<false>(image, compiled, fixedColour, w, corner);
    if (w.Columns() >= 4 && path >= VectorPath::Sse2)
        return fixedKey ? SearchSse2<true>(image, compiled, fixedColour, w, corner)
                        : SearchSse2<false>(image, compiled, fixedColour, w, corner);
#endif
    return SearchScalar(image, compiled, fixedKey, fixedColour, w, corner);
}

}  // namespace textmatch
