// Which vector instructions the processor offers, asked once; the searches pick their widest
// loop from it. Defines QUILLET_X86 where these questions can be asked at all.
#pragma once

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
