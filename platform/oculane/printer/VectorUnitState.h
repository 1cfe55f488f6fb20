#pragma once

// Code built for plain SSE runs far slower (the maths library's exp and pow several times over)
// while the upper halves of the AVX registers are left dirty by earlier code that did not clear
// them; the profile builds clear them once before their long computations.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

namespace oculane_printer {

__attribute__((target("avx"))) inline void clearUpperVectorState()
{
    _mm256_zeroupper();
}

inline void resetVectorUnitState()
{
    if (__builtin_cpu_supports("avx")) {
        clearUpperVectorState();
    }
}

} // namespace oculane_printer
#else
namespace oculane_printer {

inline void resetVectorUnitState() {}

} // namespace oculane_printer
#endif
