#pragma once
// The lowest and highest of a run of sample values, for the decimated drawing's pixel columns and
// for a plot's bounds. No Qt here.
#include <algorithm>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vk::graph {

// The lowest and highest of n > 0 values, and whether all of them are finite (when not, lo and hi
// mean nothing). Four independent running minima and maxima (two SSE2 pairs where available): the order does
// not matter when every value is finite, and the loop is no longer one long chain of dependent comparisons.
inline bool valueRange(const double* v, std::size_t n, double& lo, double& hi) {
    std::size_t k = 0;
#if defined(__SSE2__)
    // minpd and maxpd keep their second operand unless the first is smaller (larger): the same
    // choice as the scalar loop below.
    __m128d lo0 = _mm_set1_pd(v[0]), lo1 = lo0, hi0 = lo0, hi1 = lo0;
    __m128d z0 = _mm_setzero_pd(), z1 = z0;
    for (; k + 4 <= n; k += 4) {
        const __m128d a = _mm_loadu_pd(v + k), b = _mm_loadu_pd(v + k + 2);
        lo0 = _mm_min_pd(a, lo0);
        lo1 = _mm_min_pd(b, lo1);
        hi0 = _mm_max_pd(a, hi0);
        hi1 = _mm_max_pd(b, hi1);
        z0 = _mm_add_pd(z0, _mm_sub_pd(a, a));
        z1 = _mm_add_pd(z1, _mm_sub_pd(b, b));
    }
    double lo4[4], hi4[4], zero4[4];
    _mm_storeu_pd(lo4, lo0);
    _mm_storeu_pd(lo4 + 2, lo1);
    _mm_storeu_pd(hi4, hi0);
    _mm_storeu_pd(hi4 + 2, hi1);
    _mm_storeu_pd(zero4, z0);
    _mm_storeu_pd(zero4 + 2, z1);
#else
    double lo4[4] = {v[0], v[0], v[0], v[0]}, hi4[4] = {v[0], v[0], v[0], v[0]};
    double zero4[4] = {0, 0, 0, 0};
    for (; k + 4 <= n; k += 4)
        for (std::size_t u = 0; u < 4; ++u) {
            const double x = v[k + u];
            lo4[u] = x < lo4[u] ? x : lo4[u];
            hi4[u] = x > hi4[u] ? x : hi4[u];
            zero4[u] += x - x;
        }
#endif
    for (; k < n; ++k) {
        const double x = v[k];
        lo4[0] = x < lo4[0] ? x : lo4[0];
        hi4[0] = x > hi4[0] ? x : hi4[0];
        zero4[0] += x - x;
    }
    lo = std::min(std::min(lo4[0], lo4[1]), std::min(lo4[2], lo4[3]));
    hi = std::max(std::max(hi4[0], hi4[1]), std::max(hi4[2], hi4[3]));
    return (zero4[0] + zero4[1]) + (zero4[2] + zero4[3]) == 0;
}

} // namespace vk::graph
