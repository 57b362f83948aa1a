// AVX2/FMA DCT-II of length 25 as five by five. A single transform folds in
// scalar form, then puts the outputs of residue s = 1 .. 4 in lane s - 1,
// rotated in tangent form with the table's tangents and cosines. Full groups
// of 4 (f64) or 8 (f32) blocks run the same operations with block g in lane g.
#include <array>
#include <cstring>
#include <memory>

#include "avx/avx_store.h"
#include "avx/type2/butterflies.h"
#include "avx/type2/butterfly_frame.h"
#include "avx/type2/dct2_kernels.h"

namespace kelto {
namespace {

KELTO_AVX2 inline F64x4 lanes4(const double (&v)[4]) { return _mm256_setr_pd(v[0], v[1], v[2], v[3]); }
KELTO_AVX2 inline F32x8 lanes4(const float (&v)[4]) {
    return _mm256_setr_ps(v[0], v[1], v[2], v[3], 0.0f, 0.0f, 0.0f, 0.0f);
}
KELTO_AVX2 inline F64x4 table_vec(const AvxStoreD& s) { return s.v; }
KELTO_AVX2 inline F32x8 table_vec(const AvxStoreF& s) { return s.v; }

// Lanes 0 .. 3 of v to dst[0 .. 3], or reversed; nothing else is written.
KELTO_AVX2 inline void store4(F64x4 v, double* dst, bool reversed) {
    _mm256_storeu_pd(dst, reversed ? _mm256_permute4x64_pd(v.v, _MM_SHUFFLE(0, 1, 2, 3)) : v.v);
}
KELTO_AVX2 inline void store4(F32x8 v, float* dst, bool reversed) {
    const __m128 low = _mm256_castps256_ps128(v.v);
    _mm_storeu_ps(dst, reversed ? _mm_shuffle_ps(low, low, _MM_SHUFFLE(0, 1, 2, 3)) : low);
}

// The folds, the length-5 transform E of the middle column, the outputs
// 0, 5, .. 20, and the rotation inputs P, Q, Pi, Qi of residues 1 .. 4: one
// form for a single block (V = T) and for a group.
template <class T, class V>
KELTO_AVX2 inline void fold25(const V (&x)[25], V (&y)[25], V (&E)[5], V (&Q)[4], V (&P)[4], V (&Qi)[4],
                          V (&Pi)[4]) {
    using K = Dct5Consts<T>;
    const T C1 = K::C1, C2 = K::C2, S1 = K::S1, S2 = K::S2;
    V a[5], b[5], c[5], d[5], e[5];
    for (int m = 0; m < 5; ++m) {
        a[m] = x[5 * m] + x[5 * m + 4];
        b[m] = x[5 * m] - x[5 * m + 4];
        c[m] = x[5 * m + 1] + x[5 * m + 3];
        d[m] = x[5 * m + 1] - x[5 * m + 3];
        e[m] = x[5 * m + 2];
    }
    dct2_kernel5<T>(e, E);

    const V sa = ((a[1] + a[3]) + (a[4] + a[0])) + a[2];
    const V sc = c[2] + ((c[1] + c[3]) + (c[4] + c[0]));
    const V ab = (((-b[3]) - b[1]) + (b[0] + b[4])) + b[2];
    const V ad = d[2] + (((-d[3]) - d[1]) + (d[4] + d[0]));
    y[0] = E[0] + (sc + sa);
    y[5] = fmadd(ad, S2, ab * S1);
    y[10] = -(E[0] + fmadd(sc, C1, C2 * sa));
    y[15] = -fmadd(S1, ad, ab * (-S2));
    y[20] = E[0] + fmadd(C2, sc, C1 * sa);

    Q[0] = fmadd(a[1] - a[3], S2, S1 * (a[0] - a[4]));
    P[0] = b[2] + fmadd(C2, (-b[3]) - b[1], (b[0] + b[4]) * C1);
    Q[1] = -(fmadd(a[1] + a[3], C1, (a[4] + a[0]) * C2) + a[2]);
    P[1] = -fmadd(S1, b[3] - b[1], (-S2) * (b[0] - b[4]));
    Q[2] = -fmadd(S1, a[1] - a[3], (-S2) * (a[0] - a[4]));
    P[2] = -(b[2] + fmadd((-b[3]) - b[1], C1, (b[0] + b[4]) * C2));
    Q[3] = fmadd(C2, a[1] + a[3], (a[4] + a[0]) * C1) + a[2];
    P[3] = fmadd(b[3] - b[1], S2, (b[0] - b[4]) * S1);
    Qi[0] = fmadd(c[1] - c[3], S2, (c[0] - c[4]) * S1);
    Pi[0] = fmadd(C2, (-d[3]) - d[1], C1 * (d[4] + d[0])) + d[2];
    Qi[1] = -(c[2] + fmadd(c[1] + c[3], C1, (c[4] + c[0]) * C2));
    Pi[1] = -fmadd(S1, d[3] - d[1], (d[0] - d[4]) * (-S2));
    Qi[2] = -fmadd(S1, c[1] - c[3], (c[0] - c[4]) * (-S2));
    Pi[2] = -(fmadd((-d[3]) - d[1], C1, C2 * (d[4] + d[0])) + d[2]);
    Qi[3] = c[2] + fmadd(C2, c[1] + c[3], (c[4] + c[0]) * C1);
    Pi[3] = fmadd(d[3] - d[1], S2, (d[0] - d[4]) * S1);
}

template <class T>
struct Kernel25 {
    using Store = std::conditional_t<sizeof(T) == 8, AvxStoreD, AvxStoreF>;
    std::array<Store, 8> tw;

    KELTO_AVX2 void operator()(const T (&x)[25], T* y) const {
        using V = typename AvxLanes<T>::Vec;
        using K = Dct5Consts<T>;
        const T C1 = K::C1, C2 = K::C2, S1 = K::S1, S2 = K::S2;
        T E[5], Q[4], P[4], Qi[4], Pi[4];
        fold25<T>(x, *reinterpret_cast<T(*)[25]>(y), E, Q, P, Qi, Pi);

        const V vP = lanes4(P), vQ = lanes4(Q), vPi = lanes4(Pi), vQi = lanes4(Qi);
        const V R = fmadd(vP, table_vec(tw[0]), vQ) * table_vec(tw[4]);
        const V Rm = fmadd(vQ, table_vec(tw[1]), vP) * table_vec(tw[5]);
        const V Tt = fmadd(vPi, table_vec(tw[2]), vQi) * table_vec(tw[6]);
        const V Tm = fmadd(vQi, table_vec(tw[3]), vPi) * table_vec(tw[7]);

        const T Es[4] = {E[1], E[2], E[3], E[4]};
        const V vE = lanes4(Es);
        const V y1 = vE + (R + Tt);
        const V y2 = fmadd(V(T(2)), fmadd(Tm, V(S2), Rm * S1), -y1);
        const V y3 = fmadd(V(T(-2)), vE + fmadd(Tt, V(C1), R * C2), -y2);
        const V y4 = fmadd(V(T(-2)), fmadd(V(S1), Tm, Rm * (-S2)), -y3);
        const V y5 = fmadd(V(T(2)), vE + fmadd(V(C2), Tt, R * C1), -y4);
        store4(y1, y + 1, false);
        store4(y2, y + 6, true);
        store4(y3, y + 11, false);
        store4(y4, y + 16, true);
        store4(y5, y + 21, false);
    }
};

// The operations of Kernel25 on every value, over a group of blocks: residue
// s, which Kernel25 holds in lane s - 1, is a loop index here, and the table
// constants of that lane are broadcast scalars.
template <class T>
struct GroupKernel25 {
    std::array<std::array<T, 4>, 8> tw;  // tw[i][s - 1]: lane s - 1 of table vector i

    explicit GroupKernel25(const Kernel25<T>& one) {
        constexpr std::size_t L = 32 / sizeof(T);
        for (std::size_t i = 0; i < 8; ++i) {
            T lanes[L];
            std::memcpy(lanes, &one.tw[i], sizeof lanes);
            for (std::size_t l = 0; l < 4; ++l) tw[i][l] = lanes[l];
        }
    }

    template <class V>
    KELTO_AVX2 void operator()(const V (&x)[25], V (&y)[25]) const {
        using K = Dct5Consts<T>;
        const T C1 = K::C1, C2 = K::C2, S1 = K::S1, S2 = K::S2;
        V E[5], Q[4], P[4], Qi[4], Pi[4];
        fold25<T>(x, y, E, Q, P, Qi, Pi);
        for (std::size_t l = 0; l < 4; ++l) {
            const V R = fmadd(P[l], V(tw[0][l]), Q[l]) * V(tw[4][l]);
            const V Rm = fmadd(Q[l], V(tw[1][l]), P[l]) * V(tw[5][l]);
            const V Tt = fmadd(Pi[l], V(tw[2][l]), Qi[l]) * V(tw[6][l]);
            const V Tm = fmadd(Qi[l], V(tw[3][l]), Pi[l]) * V(tw[7][l]);

            const V vE = E[l + 1];
            const V y1 = vE + (R + Tt);
            const V y2 = fmadd(V(T(2)), fmadd(Tm, V(S2), Rm * S1), -y1);
            const V y3 = fmadd(V(T(-2)), vE + fmadd(Tt, V(C1), R * C2), -y2);
            const V y4 = fmadd(V(T(-2)), fmadd(V(S1), Tm, Rm * (-S2)), -y3);
            const V y5 = fmadd(V(T(2)), vE + fmadd(V(C2), Tt, R * C1), -y4);
            // Kernel25 stores lanes 0 .. 3 forward at 1, 11, 21 and reversed
            // at 6, 16.
            y[1 + l] = y1;
            y[9 - l] = y2;
            y[11 + l] = y3;
            y[19 - l] = y4;
            y[21 + l] = y5;
        }
    }
};

class AvxDct2Butterfly25D final
    : public AvxGroupedBlockButterfly<double, 25, GroupKernel25<double>, Kernel25<double>> {
    using AvxGroupedBlockButterfly::AvxGroupedBlockButterfly;
};
class AvxDct2Butterfly25F final
    : public AvxGroupedBlockButterfly<float, 25, GroupKernel25<float>, Kernel25<float>> {
    using AvxGroupedBlockButterfly::AvxGroupedBlockButterfly;
};

}  // namespace

ExecutorHandle<double> make_avx_dct2_butterfly25d(const std::array<AvxStoreD, 8>& t) {
    const Kernel25<double> one{t};
    return std::make_shared<const AvxDct2Butterfly25D>(GroupKernel25<double>(one), one);
}
ExecutorHandle<float> make_avx_dct2_butterfly25f(const std::array<AvxStoreF, 8>& t) {
    const Kernel25<float> one{t};
    return std::make_shared<const AvxDct2Butterfly25F>(GroupKernel25<float>(one), one);
}

}  // namespace kelto
