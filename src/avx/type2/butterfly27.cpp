// AVX2/FMA DCT-II of length 27: a radix-3 step over three length-9 kernels,
// one transform at a time, the index k = 0 .. 8 of the radix-3 step spread
// over the lanes (the table's zero lanes fill the last vector).
#include <array>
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
KELTO_AVX2 inline F64x4 table_vec(const AvxStoreD& s) { return _mm256_load_pd(reinterpret_cast<const double*>(&s)); }
KELTO_AVX2 inline F32x8 table_vec(const AvxStoreF& s) { return _mm256_load_ps(reinterpret_cast<const float*>(&s)); }
KELTO_AVX2 inline void store_vec(double* p, F64x4 v) { _mm256_storeu_pd(p, v.v); }
KELTO_AVX2 inline void store_vec(float* p, F32x8 v) { _mm256_storeu_ps(p, v.v); }

template <class T>
struct Kernel27 {
    static constexpr std::size_t L = 32 / sizeof(T);
    static constexpr std::size_t G = (9 + L - 1) / L;
    using Store = std::conditional_t<sizeof(T) == 8, AvxStoreD, AvxStoreF>;
    std::array<Store, 4 * G> tw;

    KELTO_AVX2 void operator()(const T (&x)[27], T* y) const {
        using V = typename AvxLanes<T>::Vec;
        // The last group reads x(18 + k) for k up to G L - 1, past the 27
        // values of the block: it reads a zero-padded copy instead.
        constexpr std::size_t kPadded = 18 + G * L;
        T xp[kPadded] = {};
        for (std::size_t i = 0; i < 27; ++i) xp[i] = x[i];

        alignas(32) T sig[G * L];
        alignas(32) T rot1[G * L];
        alignas(32) T rot2[G * L];
        for (std::size_t g = 0; g < G; ++g) {
            const std::size_t k = g * L;
            const V lo = load_vec(xp + k);
            const V hi = load_vec(xp + 18 + k);
            const V mid = load_reversed(xp + 17 - k - (L - 1));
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
        T a[9], b[9], d[9];
        dct2_kernel9<T>(*reinterpret_cast<const T(*)[9]>(sig), a);
        dct2_kernel9<T>(*reinterpret_cast<const T(*)[9]>(rot1), b);
        dct2_kernel9<T>(*reinterpret_cast<const T(*)[9]>(rot2), d);
        for (int j = 0; j < 9; ++j) y[3 * j] = a[j];
        y[1] = b[0] * T(0.5);
        y[2] = d[0] * T(0.5);
        for (int j = 1; j < 9; ++j) {
            y[3 * j + 1] = b[j] - y[3 * j - 1];
            y[3 * j + 2] = d[j] - y[3 * j - 2];
        }
    }
};

class AvxDct2Butterfly27D final : public AvxBlockButterfly<double, 27, Kernel27<double>> {
    using AvxBlockButterfly::AvxBlockButterfly;
};
class AvxDct2Butterfly27F final : public AvxBlockButterfly<float, 27, Kernel27<float>> {
    using AvxBlockButterfly::AvxBlockButterfly;
};

}  // namespace

ExecutorHandle<double> make_avx_dct2_butterfly27d(const std::array<AvxStoreD, 12>& t) {
    return std::make_shared<const AvxDct2Butterfly27D>(Kernel27<double>{t});
}
ExecutorHandle<float> make_avx_dct2_butterfly27f(const std::array<AvxStoreF, 8>& t) {
    return std::make_shared<const AvxDct2Butterfly27F>(Kernel27<float>{t});
}

}  // namespace kelto
