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
KELTO_AVX2 inline void store_vec(double* p, F64x4 v) { _mm256_storeu_pd(p, v.v); }
KELTO_AVX2 inline void store_vec(float* p, F32x8 v) { _mm256_storeu_ps(p, v.v); }
KELTO_AVX2 inline void store_aligned(double* p, F64x4 v) { _mm256_store_pd(p, v.v); }
KELTO_AVX2 inline void store_aligned(float* p, F32x8 v) { _mm256_store_ps(p, v.v); }
// (a, b, c) in lanes 0 to 2, zeros above.
KELTO_AVX2 inline F64x4 lanes3(double a, double b, double c) { return _mm256_setr_pd(a, b, c, 0.0); }
KELTO_AVX2 inline F32x8 lanes3(float a, float b, float c) {
    return _mm256_setr_ps(a, b, c, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

template <class T>
struct Kernel27 {
    static constexpr std::size_t L = 32 / sizeof(T);
    static constexpr std::size_t G = (9 + L - 1) / L;
    using Store = std::conditional_t<sizeof(T) == 8, AvxStoreD, AvxStoreF>;
    std::array<Store, 4 * G> tw;

    KELTO_AVX2 void operator()(const T* x, T* y) const {
        using V = typename AvxLanes<T>::Vec;
        alignas(32) T sig[G * L];
        alignas(32) T rot1[G * L];
        alignas(32) T rot2[G * L];
        for (std::size_t g = 0; g < G; ++g) {
            const std::size_t k = g * L;
            const V lo = load_vec(x + k);
            // x(18 + k) of the last group runs past the block's 27 values:
            // only its lanes with k < 9 are loaded.
            const V hi = g + 1 < G ? load_vec(x + 18 + k) : load_first(x + 18 + k, 9 - k);
            const V mid = load_reversed(x + 17 - k - (L - 1));
            const V u = hi + mid;
            const V s = lo + u;
            const V alpha = fmadd(V(T(2)), lo, -u);
            const V beta = mid - hi;
            const V R = fmadd(alpha, table_vec(tw[4 * g]), beta * table_vec(tw[4 * g + 1]));
            const V Q = fmadd(alpha, table_vec(tw[4 * g + 2]), beta * table_vec(tw[4 * g + 3]));
            store_vec(sig + k, s);
            store_vec(rot1 + k, R);
            store_vec(rot2 + k, Q);
        }
        // The three length-9 transforms side by side, one per lane: every
        // lane runs the same operations, so each gives the bits it would give
        // alone.
        V in9[9];
        V out9[9];
        for (std::size_t i = 0; i < 9; ++i) in9[i] = lanes3(sig[i], rot1[i], rot2[i]);
        dct2_kernel9<T>(in9, out9);
        alignas(32) T res[9][L];
        for (std::size_t i = 0; i < 9; ++i) store_aligned(res[i], out9[i]);
        T a[9], b[9], d[9];
        for (std::size_t i = 0; i < 9; ++i) {
            a[i] = res[i][0];
            b[i] = res[i][1];
            d[i] = res[i][2];
        }
        for (int j = 0; j < 9; ++j) y[3 * j] = a[j];
        y[1] = b[0] * T(0.5);
        y[2] = d[0] * T(0.5);
        for (int j = 1; j < 9; ++j) {
            y[3 * j + 1] = b[j] - y[3 * j - 1];
            y[3 * j + 2] = d[j] - y[3 * j - 2];
        }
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
