// Which vector instructions the processor offers, asked once, and which loop the searches take.
// Defines QUILLET_X86 where these questions can be asked at all.
//
// Every search has a plain loop and, on x86, an SSE2 and an AVX2 loop that give the same results.
// The searches take the widest the processor has; tests and benchmarks may choose a narrower one,
// so that every loop is run on a processor that has them all (a player's may have SSE2 only).
#pragma once

#include <atomic>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILLET_X86 1

inline bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

inline bool HasSse2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse2") != 0;
    }();
    return has;
}
#endif

// Narrowest first: a path may only be taken when the processor has it.
enum class VectorPath : int { Plain = 0, Sse2 = 1, Avx2 = 2 };

inline const char* VectorPathName(VectorPath path) {
    switch (path) {
    case VectorPath::Avx2: return "avx2";
    case VectorPath::Sse2: return "sse2";
    case VectorPath::Plain: break;
    }
    return "plain";
}

inline bool ProcessorHas(VectorPath path) {
#ifdef QUILLET_X86
    if (path == VectorPath::Avx2) return HasAvx2();
    if (path == VectorPath::Sse2) return HasSse2();
#else
    if (path != VectorPath::Plain) return false;
#endif
    return true;
}

inline VectorPath WidestVectorPath() {
    static const VectorPath widest = ProcessorHas(VectorPath::Avx2)   ? VectorPath::Avx2
                                     : ProcessorHas(VectorPath::Sse2) ? VectorPath::Sse2
                                                                      : VectorPath::Plain;
    return widest;
}

// Every path the processor has, narrowest first.
inline std::vector<VectorPath> AvailableVectorPaths() {
    std::vector<VectorPath> paths;
    for (VectorPath path : {VectorPath::Plain, VectorPath::Sse2, VectorPath::Avx2})
        if (ProcessorHas(path)) paths.push_back(path);
    return paths;
}

namespace cpu_features_detail {
inline std::atomic<int> chosenPath{-1};  // -1: the widest
}

// The path the searches take now.
inline VectorPath SearchVectorPath() {
    const int chosen = cpu_features_detail::chosenPath.load(std::memory_order_relaxed);
    return chosen < 0 ? WidestVectorPath() : VectorPath(chosen);
}

// For tests and benchmarks: the searches take `path` from now on. False (and nothing changes)
// when the processor does not have it.
inline bool ChooseVectorPath(VectorPath path) {
    if (!ProcessorHas(path)) return false;
    cpu_features_detail::chosenPath.store(int(path), std::memory_order_relaxed);
    return true;
}

// Back to the widest path.
inline void ResetVectorPath() { cpu_features_detail::chosenPath.store(-1, std::memory_order_relaxed); }
