// The recombination steps of the AVX2/FMA odd-radix DCT-II executors (see
// mixed_radix_frame.h for the column interface), each written once over the
// lane type, and the constants of each radix.
//
// Radices 5 to 13 share one rule. Per column j, the h pairs (sum R_(1+a)[j],
// difference R_(1+h+a)[n-j]) are rotated with the tangent/cosine entries:
//     P_a = fma(tanF_a, D_a, S_a) * cosF_a,   Q_a = fma(tanM_a, S_a, D_a) * cosM_a;
// y[j] = ((P_0 + P_1) + ...) + R_0[j]; then, each output from the one before,
//     y[2n(t+1) - j] = 2 (-1)^t O_t - previous,
//     y[2n(t+1) + j] = 2 (-1)^(t+1) E_(t+1) - previous,
// with O_t = chain(Ks[t], Q) and E_(t+1) = chain(K[t], P) + R_0[j]. A chain
// starts with the rounded product k_0 w_0 and fuses each further term; a
// coefficient 1 or -1 is a plain addition or subtraction, 0 is left out.
//
// Internal linkage throughout: include only from AVX units.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "avx/lanes.h"
#include "avx/target.h"

namespace kelto {
namespace {

template <class T, std::size_t H, class V>
KELTO_AVX2 inline V mr_chain(const T (&k)[H], const V (&w)[H]) {
    V v = V(k[0]) * w[0];
#pragma GCC unroll 16
    for (std::size_t a = 1; a < H; ++a) {
        if (k[a] == T(0)) continue;
        if (k[a] == T(1))
            v = v + w[a];
        else if (k[a] == T(-1))
            v = v - w[a];
        else
            v = fmadd(w[a], V(k[a]), v);
    }
    return v;
}

// A chain's first term is a product: no row may start with 0, 1 or -1.
template <class T, std::size_t H>
constexpr bool mr_rows_start_with_products(const T (&k)[H][H]) {
    for (std::size_t t = 0; t < H; ++t)
        if (k[t][0] == T(0) || k[t][0] == T(1) || k[t][0] == T(-1)) return false;
    return true;
}

// ---- Radix 3 -----------------------------------------------------------------

template <class T>
struct Radix3Step {
    static constexpr std::size_t P = 3;
    // sqrt(3)/2
    static constexpr T kS = T(0.8660254037844386);

    template <class V>
    KELTO_AVX2 static void column(const V (&in)[3], const V* tan, const V* cos, V (&out)[3]) {
        const V p = fmadd(tan[0], in[2], in[1]) * cos[0];
        const V q = (fmadd(in[1], tan[1], in[2]) * cos[1]) * V(kS);
        out[0] = p + in[0];
        out[1] = fmadd(V(T(2)), q, -out[0]);
        out[2] = -fmadd(V(T(2)), in[0] + p * V(T(-0.5)), out[1]);
    }

    KELTO_AVX2 static void column0(const T (&in)[3], T (&out)[3]) {
        out[0] = in[1] + in[0];
        out[1] = kS * in[2];
        out[2] = -(in[0] + in[1] * T(-0.5));
    }
};

// ---- Radices 5, 7, 9, 11, 13 -------------------------------------------------

// C: P; K[t][a] (row t gives E_(t+1)) and Ks[t][a] (row t gives O_t) for the
// columns j >= 1; kOwnColumn0 false: column 0 runs the same sums on R_m[0]
// and negates E_t and O_t for odd t; true: column 0 has its own rows K0
// (y[2qn] = chain(K0[q-1], sums) + (-1)^q R_0[0]) and Ks0 (y[(2q+1)n] =
// chain(Ks0[q], differences)).
template <class T, class C>
struct FamilyStep {
    static constexpr std::size_t P = C::P;
    static constexpr std::size_t H = (P - 1) / 2;
    static_assert(mr_rows_start_with_products<T, H>(C::K) && mr_rows_start_with_products<T, H>(C::Ks));

    template <class V>
    KELTO_AVX2 static void column(const V (&in)[P], const V* tan, const V* cos, V (&out)[P]) {
        V p[H];
        V q[H];
#pragma GCC unroll 16
        for (std::size_t a = 0; a < H; ++a) {
            p[a] = fmadd(tan[2 * a], in[1 + H + a], in[1 + a]) * cos[2 * a];
            q[a] = fmadd(tan[2 * a + 1], in[1 + a], in[1 + H + a]) * cos[2 * a + 1];
        }
        V prev = p[0];
#pragma GCC unroll 16
        for (std::size_t a = 1; a < H; ++a) prev = prev + p[a];
        prev = prev + in[0];
        out[0] = prev;
#pragma GCC unroll 16
        for (std::size_t t = 0; t < H; ++t) {
            prev = fmadd(V(t % 2 == 0 ? T(2) : T(-2)), mr_chain(C::Ks[t], q), -prev);
            out[2 * t + 1] = prev;
            prev = fmadd(V(t % 2 == 1 ? T(2) : T(-2)), mr_chain(C::K[t], p) + in[0], -prev);
            out[2 * t + 2] = prev;
        }
    }

    KELTO_AVX2 static void column0(const T (&in)[P], T (&out)[P]) {
        T sums[H];
        T difs[H];
        // Unrolled, so the tests of each coefficient against 0 and 1 in
        // mr_chain fold away as they do in the column steps.
#pragma GCC unroll 16
        for (std::size_t a = 0; a < H; ++a) {
            sums[a] = in[1 + a];
            difs[a] = in[1 + H + a];
        }
        T total = sums[0];
#pragma GCC unroll 16
        for (std::size_t a = 1; a < H; ++a) total = total + sums[a];
        out[0] = total + in[0];
        if constexpr (!C::kOwnColumn0) {
#pragma GCC unroll 16
            for (std::size_t t = 1; t <= H; ++t) {
                const T e = mr_chain(C::K[t - 1], sums) + in[0];
                out[2 * t] = t % 2 == 1 ? -e : e;
            }
#pragma GCC unroll 16
            for (std::size_t t = 0; t < H; ++t) {
                const T o = mr_chain(C::Ks[t], difs);
                out[2 * t + 1] = t % 2 == 1 ? -o : o;
            }
        } else {
#pragma GCC unroll 16
            for (std::size_t q = 1; q <= H; ++q) {
                const T v = mr_chain(C::K0[q - 1], sums);
                out[2 * q] = q % 2 == 1 ? v - in[0] : v + in[0];
            }
#pragma GCC unroll 16
            for (std::size_t q = 0; q < H; ++q) out[2 * q + 1] = mr_chain(C::Ks0[q], difs);
        }
    }
};

// cos and sin of multiples of pi/5.
template <class T>
struct Radix5 {
    static constexpr std::size_t P = 5;
    static constexpr bool kOwnColumn0 = false;
    static constexpr T C1 = T(0.30901699437494745);  // cos(2pi/5)
    static constexpr T C2 = T(-0.8090169943749475);  // cos(4pi/5)
    static constexpr T S1 = T(0.9510565162951535);   // sin(2pi/5)
    static constexpr T S2 = T(0.5877852522924731);   // sin(4pi/5)
    static constexpr T K[2][2] = {{C2, C1}, {C1, C2}};
    static constexpr T Ks[2][2] = {{S1, S2}, {-S2, S1}};
};

// cos and sin of multiples of 2pi/7.
template <class T>
struct Radix7 {
    static constexpr std::size_t P = 7;
    static constexpr bool kOwnColumn0 = false;
    static constexpr T C1 = T(0.6234898018587335);
    static constexpr T C2 = T(-0.2225209339563144);
    static constexpr T C3 = T(-0.9009688679024191);
    static constexpr T S1 = T(0.7818314824680298);
    static constexpr T S2 = T(0.9749279121818236);
    static constexpr T S3 = T(0.4338837391175581);
    static constexpr T K[3][3] = {{C3, C2, C1}, {C1, C3, C2}, {C2, C1, C3}};
    static constexpr T Ks[3][3] = {{S2, S1, S3}, {-S1, S3, S2}, {S3, -S2, S1}};
};

// a_k = cos(k pi/18), b_k = cos(k pi/9); a5, b4 and b8 are these exact
// values, one or two units in the last place off the true ones.
template <class T>
struct Radix9 {
    static constexpr std::size_t P = 9;
    static constexpr bool kOwnColumn0 = true;
    static constexpr T a1 = T(0.984807753012208);
    static constexpr T a3 = T(0.8660254037844386);
    static constexpr T a5 = T(0.6427876096865393);
    static constexpr T a7 = T(0.3420201433256687);
    static constexpr T b2 = T(0.766044443118978);
    static constexpr T b4 = T(0.17364817766693041);
    static constexpr T b8 = T(-0.9396926207859083);
    static constexpr T h = T(0.5);
    static constexpr T K[4][4] = {{b8, -h, b4, b2}, {b2, -h, b8, b4}, {-h, T(1), -h, -h}, {b4, -h, b2, b8}};
    static constexpr T Ks[4][4] = {{a1, a3, a5, a7}, {-a3, T(0), a3, a3}, {a5, -a3, -a7, a1}, {-a7, a3, -a1, a5}};
    static constexpr T K0[4][4] = {{-b8, h, -b4, -b2}, {b2, -h, b8, b4}, {h, T(-1), h, h}, {b4, -h, b2, b8}};
    static constexpr T Ks0[4][4] = {{a1, a3, a5, a7}, {a3, T(0), -a3, -a3}, {a5, -a3, -a7, a1}, {a7, -a3, a1, -a5}};
    static_assert(mr_rows_start_with_products<T, 4>(K0) && mr_rows_start_with_products<T, 4>(Ks0));
};

// CSk = cos(2k pi/11), SNk = sin(2k pi/11); CS2, CS3 and SN5 are these exact
// values, a few units in the last place off the true ones.
template <class T>
struct Radix11 {
    static constexpr std::size_t P = 11;
    static constexpr bool kOwnColumn0 = false;
    static constexpr T CS1 = T(0.8412535328311812);
    static constexpr T CS2 = T(0.4154150130018864);
    static constexpr T CS3 = T(-0.142314838273285);
    static constexpr T CS4 = T(-0.6548607339452851);
    static constexpr T CS5 = T(-0.9594929736144974);
    static constexpr T SN1 = T(0.5406408174555976);
    static constexpr T SN2 = T(0.9096319953545183);
    static constexpr T SN3 = T(0.9898214418809327);
    static constexpr T SN4 = T(0.7557495743542583);
    static constexpr T SN5 = T(0.2817325568414297);
    static constexpr T K[5][5] = {
        {CS5, CS4, CS3, CS2, CS1}, {CS1, CS3, CS5, CS4, CS2}, {CS4, CS1, CS2, CS5, CS3},
        {CS2, CS5, CS1, CS3, CS4}, {CS3, CS2, CS4, CS1, CS5},
    };
    static constexpr T Ks[5][5] = {
        {SN3, SN2, SN4, SN1, SN5},     {-SN2, -SN5, SN1, SN3, SN4},  {SN4, -SN1, -SN2, SN5, SN3},
        {-SN1, SN3, -SN5, -SN4, SN2}, {SN5, -SN4, SN3, -SN2, SN1},
    };
};

// ck = cos(2k pi/13), sk = sin(k pi/13); c3, c4, c5 and s4 are these exact
// values, a few units in the last place off the true ones.
template <class T>
struct Radix13 {
    static constexpr std::size_t P = 13;
    static constexpr bool kOwnColumn0 = false;
    static constexpr T c1 = T(0.8854560256532099);
    static constexpr T c2 = T(0.5680647467311558);
    static constexpr T c3 = T(0.12053668025532298);
    static constexpr T c4 = T(-0.35460488704253573);
    static constexpr T c5 = T(-0.7485107481711012);
    static constexpr T c6 = T(-0.970941817426052);
    static constexpr T s1 = T(0.23931566428755777);
    static constexpr T s2 = T(0.46472317204376856);
    static constexpr T s3 = T(0.6631226582407952);
    static constexpr T s4 = T(0.8229838658936565);
    static constexpr T s5 = T(0.9350162426854148);
    static constexpr T s6 = T(0.992708874098054);
    static constexpr T K[6][6] = {
        {c6, c5, c4, c3, c2, c1}, {c1, c3, c5, c6, c4, c2}, {c5, c2, c1, c4, c6, c3},
        {c2, c6, c3, c1, c5, c4}, {c4, c1, c6, c2, c3, c5}, {c3, c4, c2, c5, c1, c6},
    };
    static constexpr T Ks[6][6] = {
        {s6, s5, s4, s3, s2, s1},     {-s5, -s2, s1, s4, s6, s3},   {s4, -s1, -s6, -s2, s3, s5},
        {-s3, s4, s2, -s5, -s1, s6}, {s2, -s6, s3, s1, -s5, s4}, {-s1, s3, -s5, s6, -s4, s2},
    };
};

// The literals are the values the kernels are meant to hold, bit for bit.
template <class T>
constexpr auto mr_bits(T v) {
    if constexpr (sizeof(T) == 8)
        return std::bit_cast<std::uint64_t>(v);
    else
        return std::bit_cast<std::uint32_t>(v);
}
static_assert(mr_bits(Radix5<double>::C1) == 0x3FD3C6EF372FE950 && mr_bits(Radix5<float>::C1) == 0x3E9E377A);
static_assert(mr_bits(Radix5<double>::C2) == 0xBFE9E3779B97F4A8 && mr_bits(Radix5<float>::C2) == 0xBF4F1BBD);
static_assert(mr_bits(Radix5<double>::S1) == 0x3FEE6F0E134454FF && mr_bits(Radix5<float>::S1) == 0x3F737871);
static_assert(mr_bits(Radix5<double>::S2) == 0x3FE2CF2304755A5E && mr_bits(Radix5<float>::S2) == 0x3F167918);
static_assert(mr_bits(Radix7<double>::C1) == 0x3FE3F3A0E28BEDD1 && mr_bits(Radix7<float>::C1) == 0x3F1F9D07);
static_assert(mr_bits(Radix7<double>::C2) == 0xBFCC7B90E3024582 && mr_bits(Radix7<float>::C2) == 0xBE63DC87);
static_assert(mr_bits(Radix7<double>::C3) == 0xBFECD4BCA9CB5C71 && mr_bits(Radix7<float>::C3) == 0xBF66A5E5);
static_assert(mr_bits(Radix7<double>::S1) == 0x3FE904C37505DE4B && mr_bits(Radix7<float>::S1) == 0x3F48261C);
static_assert(mr_bits(Radix7<double>::S2) == 0x3FEF329C0558E969 && mr_bits(Radix7<float>::S2) == 0x3F7994E0);
static_assert(mr_bits(Radix7<double>::S3) == 0x3FDBC4C04D71ABC1 && mr_bits(Radix7<float>::S3) == 0x3EDE2602);
static_assert(mr_bits(Radix9<double>::a5) + 1 == mr_bits(0.6427876096865394));
static_assert(mr_bits(Radix9<double>::b4) == mr_bits(0.17364817766693036) + 2);
static_assert(mr_bits(Radix9<double>::b8) + 1 == mr_bits(-0.9396926207859084));
static_assert(mr_bits(Radix13<double>::c1) == 0x3FEC55A7E00740E9 && mr_bits(Radix13<float>::c1) == 0x3F62AD3F);
static_assert(mr_bits(Radix13<double>::c2) == 0x3FE22D961EA71119 && mr_bits(Radix13<float>::c2) == 0x3F116CB1);
static_assert(mr_bits(Radix13<double>::c3) == 0x3FBEDB7DEBAA3ED3 && mr_bits(Radix13<float>::c3) == 0x3DF6DBEF);
static_assert(mr_bits(Radix13<double>::c4) == 0xBFD6B1D8B2365DA3 && mr_bits(Radix13<float>::c4) == 0xBEB58EC6);
static_assert(mr_bits(Radix13<double>::c5) == 0xBFE7F3CCD0032E0D && mr_bits(Radix13<float>::c5) == 0xBF3F9E67);
static_assert(mr_bits(Radix13<double>::c6) == 0xBFEF11F493053D00 && mr_bits(Radix13<float>::c6) == 0xBF788FA5);
static_assert(mr_bits(Radix13<double>::s1) == 0x3FCEA1E54BC48DBF && mr_bits(Radix13<float>::s1) == 0x3E750F2A);
static_assert(mr_bits(Radix13<double>::s2) == 0x3FDDBE064267C47C && mr_bits(Radix13<float>::s2) == 0x3EEDF032);
static_assert(mr_bits(Radix13<double>::s3) == 0x3FE5384D024C2F84 && mr_bits(Radix13<float>::s3) == 0x3F29C268);
static_assert(mr_bits(Radix13<double>::s4) == 0x3FEA55E242A4C3D3 && mr_bits(Radix13<float>::s4) == 0x3F52AF12);
static_assert(mr_bits(Radix13<double>::s5) == 0x3FEDEBA72EF20147 && mr_bits(Radix13<float>::s5) == 0x3F6F5D39);
static_assert(mr_bits(Radix13<double>::s6) == 0x3FEFC44566966769 && mr_bits(Radix13<float>::s6) == 0x3F7E222B);

}  // namespace
}  // namespace kelto
