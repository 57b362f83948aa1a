// AVX2/FMA DCT-II of length 27: a radix-3 step over three length-9 kernels.
// A single transform spreads the index k = 0 .. 8 of the radix-3 step over
// the lanes (the table's zero lanes fill the last vector), then runs the three
// length-9 transforms in three lanes of one vector step. Full groups of 4
// (f64) or 8 (f32) blocks run the same operations with block g in lane g.
#include <array>
#include <cstring>
#include <memory>

#include "avx/avx_store.h"
#include "avx/type2/butterflies.h"
#include "avx/type2/butterfly_frame.h"
#include "avx/type2/dct2_kernels.h"

namespace kelto {
namespace {

KELTO_AVX2 inline F64x4 load_vec(const double* p) { return _mm256_loadu_pd(p); }
KELTO_AVX2 inline F32x8 load_vec(const float* p) { return _mm256_loadu_ps(p); }
KELTO_AVX2 inline F64x4 load_reversed(const double* p) {
    return _mm256_permute4x64_pd(_mm256_loadu_pd(p), _MM_SHUFFLE(0, 1, 2, 3));
}
KELTO_AVX2 inline F32x8 load_reversed(const float* p) {
    return _mm256_permutevar8x32_ps(_mm256_loadu_ps(p), _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
}
// Lanes 0 .. count-1 from p, zeros above; nothing past them is read.
KELTO_AVX2 inline F64x4 load_first(const double* p, std::size_t count) {
    const __m256i lane = _mm256_setr_epi64x(0, 1, 2, 3);
    const __m256i mask = _mm256_cmpgt_epi64(_mm256_set1_epi64x(static_cast<long long>(count)), lane);
    return _mm256_maskload_pd(p, mask);
}
KELTO_AVX2 inline F32x8 load_first(const float* p, std::size_t count) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(count)), lane);
    return _mm256_maskload_ps(p, mask);
}
KELTO_AVX2 inline F64x4 table_vec(const AvxStoreD& s) { return _mm256_load_pd(reinterpret_cast<const double*>(&s)); }
KELTO_AVX2 inline F32x8 table_vec(const AvxStoreF& s) { return _mm256_load_ps(reinterpret_cast<const float*>(&s)); }

// (R, Q, s, 0) of index i = 4g + l into x9[i], for the lanes l of group g:
// the three rows of the radix-3 step regrouped in registers, one index per
// register (transpositions instead of a round trip through memory).
KELTO_AVX2 inline void spread_rows(const F64x4 (&r)[3], const F64x4 (&q)[3], const F64x4 (&s)[3], F64x4 (&x9)[9]) {
    const __m256d z = _mm256_setzero_pd();
    #pragma GCC unroll 2
    for (std::size_t g = 0; g < 2; ++g) {
        __m256d a = r[g].v, b = q[g].v, c = s[g].v, d = z;
        transpose4(a, b, c, d);
        x9[4 * g] = a;
        x9[4 * g + 1] = b;
        x9[4 * g + 2] = c;
        x9[4 * g + 3] = d;
    }
    x9[8] = _mm256_permute2f128_pd(_mm256_unpacklo_pd(r[2].v, q[2].v), _mm256_unpacklo_pd(s[2].v, z), 0x20);
}
KELTO_AVX2 inline void spread_half(__m128 r, __m128 q, __m128 s, F32x8* x) {
    const __m128 z = _mm_setzero_ps();
    const __m128 t0 = _mm_unpacklo_ps(r, q), t1 = _mm_unpackhi_ps(r, q);
    const __m128 t2 = _mm_unpacklo_ps(s, z), t3 = _mm_unpackhi_ps(s, z);
    x[0] = _mm256_zextps128_ps256(_mm_movelh_ps(t0, t2));
    x[1] = _mm256_zextps128_ps256(_mm_movehl_ps(t2, t0));
    x[2] = _mm256_zextps128_ps256(_mm_movelh_ps(t1, t3));
    x[3] = _mm256_zextps128_ps256(_mm_movehl_ps(t3, t1));
}
KELTO_AVX2 inline void spread_rows(const F32x8 (&r)[2], const F32x8 (&q)[2], const F32x8 (&s)[2], F32x8 (&x9)[9]) {
    spread_half(_mm256_castps256_ps128(r[0].v), _mm256_castps256_ps128(q[0].v), _mm256_castps256_ps128(s[0].v), x9);
    spread_half(_mm256_extractf128_ps(r[0].v, 1), _mm256_extractf128_ps(q[0].v, 1), _mm256_extractf128_ps(s[0].v, 1),
                x9 + 4);
    const __m128 rq = _mm_unpacklo_ps(_mm256_castps256_ps128(r[1].v), _mm256_castps256_ps128(q[1].v));
    const __m128 sz = _mm_unpacklo_ps(_mm256_castps256_ps128(s[1].v), _mm_setzero_ps());
    x9[8] = _mm256_zextps128_ps256(_mm_movelh_ps(rq, sz));
}

// The recombination from registers (b_j, d_j, a_j, .) of the three length-9
// outputs: y(3j) = a_j, and the pair p_j = (y(3j+1), y(3j+2)) is
// (b_j, d_j) - (y(3j-1), y(3j-2)), the previous pair swapped; p_0 is half of
// (b_0, d_0).
KELTO_AVX2 inline void recombine(const F64x4 (&o)[9], double* y) {
    __m128d p = _mm_mul_pd(_mm256_castpd256_pd128(o[0].v), _mm_set1_pd(0.5));
    #pragma GCC unroll 9
    for (std::size_t j = 0; j < 9; ++j) {
        if (j != 0) p = _mm_sub_pd(_mm256_castpd256_pd128(o[j].v), _mm_permute_pd(p, 1));
        _mm_store_sd(y + 3 * j, _mm256_extractf128_pd(o[j].v, 1));
        _mm_storeu_pd(y + 3 * j + 1, p);
    }
}
KELTO_AVX2 inline void recombine(const F32x8 (&o)[9], float* y) {
    __m128 p = _mm_mul_ps(_mm256_castps256_ps128(o[0].v), _mm_set1_ps(0.5f));
    #pragma GCC unroll 9
    for (std::size_t j = 0; j < 9; ++j) {
        const __m128 lo = _mm256_castps256_ps128(o[j].v);
        if (j != 0) p = _mm_sub_ps(lo, _mm_permute_ps(p, _MM_SHUFFLE(0, 0, 0, 1)));
        _mm_store_ss(y + 3 * j, _mm_movehl_ps(lo, lo));
        _mm_storel_pi(reinterpret_cast<__m64*>(y + 3 * j + 1), p);
    }
}

template <class T>
struct Kernel27 {
    static constexpr std::size_t L = 32 / sizeof(T);
    static constexpr std::size_t G = (9 + L - 1) / L;
    using Store = std::conditional_t<sizeof(T) == 8, AvxStoreD, AvxStoreF>;
    std::array<Store, 4 * G> tw;

    KELTO_AVX2 void operator()(const T* x, T* y) const {
        using V = typename AvxLanes<T>::Vec;
        V sig[G];
        V rot1[G];
        V rot2[G];
        #pragma GCC unroll 3
        for (std::size_t g = 0; g < G; ++g) {
            const std::size_t k = g * L;
            const V lo = load_vec(x + k);
            // x(18 + k) of the last group runs past the block's 27 values:
            // only its lanes with k < 9 are loaded.
            const V hi = g + 1 < G ? load_vec(x + 18 + k) : load_first(x + 18 + k, 9 - k);
            const V mid = load_reversed(x + 17 - k - (L - 1));
            const V u = hi + mid;
            sig[g] = lo + u;
            const V alpha = fmadd(V(T(2)), lo, -u);
            const V beta = mid - hi;
            rot1[g] = fmadd(alpha, table_vec(tw[4 * g]), beta * table_vec(tw[4 * g + 1]));
            rot2[g] = fmadd(alpha, table_vec(tw[4 * g + 2]), beta * table_vec(tw[4 * g + 3]));
        }
        // The three length-9 transforms side by side, one per lane (rot1,
        // rot2, sig in lanes 0 to 2): every lane runs the same operations,
        // so each gives the bits it would give alone. All inputs are read
        // before the first store, so y may equal x.
        V in9[9];
        V out9[9];
        spread_rows(rot1, rot2, sig, in9);
        dct2_kernel9<T>(in9, out9);
        recombine(out9, y);
    }
};

// The operations of Kernel27 on every value, over a group of blocks: the
// constant of index k that Kernel27 reads from lane k of its table is a
// broadcast scalar here.
template <class T>
struct GroupKernel27 {
    std::array<std::array<T, 9>, 4> c;  // c[j][k]: lane k % L of table vector 4 (k / L) + j

    explicit GroupKernel27(const Kernel27<T>& one) {
        constexpr std::size_t L = Kernel27<T>::L;
        for (std::size_t j = 0; j < 4; ++j)
            for (std::size_t k = 0; k < 9; ++k) {
                T lanes[L];
                std::memcpy(lanes, &one.tw[4 * (k / L) + j], sizeof lanes);
                c[j][k] = lanes[k % L];
            }
    }

    template <class V>
    KELTO_AVX2 void operator()(const V (&x)[27], V (&y)[27]) const {
        V sig[9], rot1[9], rot2[9];
        for (std::size_t k = 0; k < 9; ++k) {
            const V lo = x[k];
            const V hi = x[18 + k];
            const V mid = x[17 - k];
            const V u = hi + mid;
            sig[k] = lo + u;
            const V alpha = fmadd(V(T(2)), lo, -u);
            const V beta = mid - hi;
            rot1[k] = fmadd(alpha, V(c[0][k]), beta * V(c[1][k]));
            rot2[k] = fmadd(alpha, V(c[2][k]), beta * V(c[3][k]));
        }
        V a[9], b[9], d[9];
        dct2_kernel9<T>(sig, a);
        dct2_kernel9<T>(rot1, b);
        dct2_kernel9<T>(rot2, d);
        for (int j = 0; j < 9; ++j) y[3 * j] = a[j];
        y[1] = b[0] * T(0.5);
        y[2] = d[0] * T(0.5);
        for (int j = 1; j < 9; ++j) {
            y[3 * j + 1] = b[j] - y[3 * j - 1];
            y[3 * j + 2] = d[j] - y[3 * j - 2];
        }
    }
};

class AvxDct2Butterfly27D final
    : public AvxGroupedBlockButterfly<double, 27, GroupKernel27<double>, Kernel27<double>, false> {
    using AvxGroupedBlockButterfly::AvxGroupedBlockButterfly;
};
class AvxDct2Butterfly27F final
    : public AvxGroupedBlockButterfly<float, 27, GroupKernel27<float>, Kernel27<float>, false> {
    using AvxGroupedBlockButterfly::AvxGroupedBlockButterfly;
};

}  // namespace

ExecutorHandle<double> make_avx_dct2_butterfly27d(const std::array<AvxStoreD, 12>& t) {
    const Kernel27<double> one{t};
    return std::make_shared<const AvxDct2Butterfly27D>(GroupKernel27<double>(one), one);
}
ExecutorHandle<float> make_avx_dct2_butterfly27f(const std::array<AvxStoreF, 8>& t) {
    const Kernel27<float> one{t};
    return std::make_shared<const AvxDct2Butterfly27F>(GroupKernel27<float>(one), one);
}

}  // namespace kelto
