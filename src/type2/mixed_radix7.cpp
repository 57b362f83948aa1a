/*
 * Portable radix-7 DCT-II step built on Dct2OddRadixFrame, whose tables, inner executor, inner
 * length and scratch length are used here. build_portable checks n, makes tables of 3(m-1) pairs
 * and wraps them; make_dct2_mixed_radix7 prefers the vectorised builder on AVX2/FMA processors.
 * Each block is split into seven rows of m and transformed by one inner call. A butterfly then
 * recombines them: the outputs at multiples of m first, then a chain of seven outputs for each j
 * from 1 to m-1.
 */
#include "type2/mixed_radix7.h"

#include <memory>
#include <utility>

#include "avx/type2/mixed_radix.h"
#include "cpu_features.h"
#include "panic.h"
#include "type2/odd_radix_split.h"
#include "type2/odd_radix_twiddles.h"

namespace kelto {

namespace {

// cos(2pi/7), cos(4pi/7), cos(6pi/7), sin(pi/7), sin(2pi/7), sin(3pi/7).
template <class T>
inline constexpr T kC1 = T(0.6234898018587335);
template <class T>
inline constexpr T kC2 = T(-0.2225209339563144);
template <class T>
inline constexpr T kC3 = T(-0.9009688679024191);
template <class T>
inline constexpr T kS1 = T(0.4338837391175581);
template <class T>
inline constexpr T kS2 = T(0.7818314824680298);
template <class T>
inline constexpr T kS3 = T(0.9749279121818236);

template <class T>
PlanResult<T> build_portable(std::uint64_t n, ExecutorHandle<T> inner) {
    if (n == 0) panic("Mixed radix 7 cannot be built for length 0");
    if (n % 7 != 0) panic("Mixed radix 7 should not be called on sizes no divisible by 7");
    const std::uint64_t m = n / 7;

    auto tables = make_odd_radix_twiddles<T, 7>(n, m);
    // A table failure returns its error, and inner is released on return.
    if (!tables) return std::unexpected(tables.error());
    return std::make_shared<const Dct2MixedRadix7<T>>(std::move(tables->tan), std::move(tables->cos),
                                                      std::move(inner), n);
}

}  // namespace

template <class T>
Dct2MixedRadix7<T>::Dct2MixedRadix7(AlignedBuffer<Complex<T>> tan_twiddles, AlignedBuffer<Complex<T>> cos_twiddles,
                                    ExecutorHandle<T> inner, std::uint64_t length)
    : Dct2OddRadixFrame<T, Dct2MixedRadix7<T>, 7>(std::move(tan_twiddles), std::move(cos_twiddles), std::move(inner),
                                                  length) {
    // The kernel indexes the tables by column; a mismatch would read past them.
    const std::uint64_t m = this->inner_length_;
    // The length tests come first in the ||, so a zero or non-multiple length panics before the
    // table sizes are compared; with m = 1 both tables must be empty.
    if (length == 0 || length % 7 != 0 || this->tan_twiddles_.size() != 3 * (m - 1) ||
        this->cos_twiddles_.size() != 3 * (m - 1))
        panic("Mixed radix 7 tables do not match the length");
}

template <class T>
Status Dct2MixedRadix7<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    // The inner executor gets exactly the scratch it asks for.
    scratch = scratch.first(this->scratch_length_);
    const std::size_t m = this->inner_length_;
    T* w = scratch.data();

    split_odd_radix<T, 7>(x, w, m);

    // run_inner makes the single inner call over scratch; a failing status is returned while y is
    // still unwritten.
    if (auto st = this->run_inner(scratch); !st) return st;

    const T* r0 = w;
    const T* r1 = w + m;
    const T* r2 = w + 2 * m;
    const T* r3 = w + 3 * m;
    const T* r4 = w + 4 * m;
    const T* r5 = w + 5 * m;
    const T* r6 = w + 6 * m;
    const T c1 = kC1<T>, c2 = kC2<T>, c3 = kC3<T>;
    const T s1 = kS1<T>, s2 = kS2<T>, s3 = kS3<T>;

    // At index 0 there is no mirrored partner, so the rows enter unrotated: the even multiples of
    // m take cosine sums of rows 1 to 3 plus row 0, and the odd multiples take sine sums of rows 4
    // to 6.
    y[0] = ((r1[0] + r2[0]) + r3[0]) + r0[0];
    y[m] = s1 * r6[0] + (s2 * r5[0] + s3 * r4[0]);
    y[2 * m] = -((c1 * r3[0] + (c3 * r1[0] + c2 * r2[0])) + r0[0]);
    y[3 * m] = -(s3 * r6[0] + (s1 * r5[0] - s2 * r4[0]));
    y[4 * m] = ((c3 * r2[0] + c1 * r1[0]) + c2 * r3[0]) + r0[0];
    y[5 * m] = s2 * r6[0] + (s1 * r4[0] - s3 * r5[0]);
    y[6 * m] = -((c3 * r3[0] + (c1 * r2[0] + c2 * r1[0])) + r0[0]);

    const Complex<T>* tw_tan = this->tan_twiddles_.data();
    const Complex<T>* tw_cos = this->cos_twiddles_.data();
    // For n = 14 (m = 2) the pass j = 1 writes the odd indices 1, 3, ..., 13 and the index-0
    // outputs write the even ones, so each output is written once.
    for (std::size_t j = 1; j < m; ++j) {
        const std::size_t r = m - j;
        // Each re value rotates row j of a sum row with row m-j of its difference row; each im
        // value swaps those roles and uses the second entry of the pair.
        const Complex<T>* t = tw_tan + 3 * (j - 1);
        const Complex<T>* c = tw_cos + 3 * (j - 1);
        // Pairs 3, 2, 1 in table order.
        const T i0 = (t[0].re * r4[r] + r1[j]) * c[0].re;
        const T j0 = (t[1].re * r5[r] + r2[j]) * c[1].re;
        const T k0 = (t[2].re * r6[r] + r3[j]) * c[2].re;
        const T i1 = (t[0].im * r1[j] + r4[r]) * c[0].im;
        const T j1 = (t[1].im * r2[j] + r5[r]) * c[1].im;
        const T k1 = (t[2].im * r3[j] + r6[r]) * c[2].im;
        const T z = r0[j];

        const T y0 = ((i0 + j0) + k0) + z;
        // Every output after y0 subtracts the one before it, so this chain must stay in order;
        // reordering these lines changes the results.
        const T y1 = T(2) * (s1 * k1 + (s2 * j1 + s3 * i1)) - y0;
        const T y2 = T(-2) * ((c1 * k0 + (c3 * i0 + c2 * j0)) + z) - y1;
        const T y3 = T(-2) * (s3 * k1 + (s1 * j1 - s2 * i1)) - y2;
        const T y4 = T(2) * (((c3 * j0 + c1 * i0) + c2 * k0) + z) - y3;
        const T y5 = T(2) * (s2 * k1 + (s1 * i1 - s3 * j1)) - y4;
        const T y6 = T(-2) * ((c3 * k0 + (c1 * j0 + c2 * i0)) + z) - y5;
        y[j] = y0;
        y[2 * m - j] = y1;
        y[2 * m + j] = y2;
        y[4 * m - j] = y3;
        y[4 * m + j] = y4;
        y[6 * m - j] = y5;
        y[6 * m + j] = y6;
    }
    return {};
}

template <class T>
PlanResult<T> make_dct2_mixed_radix7(std::uint64_t n, ExecutorHandle<T> inner) {
    if (cpu_has_avx2_fma()) {
        if (n == 0) panic("Mixed radix 7 cannot be built for length 0");
        if (n % 7 != 0) panic("Mixed radix 7 should not be called on sizes no divisible by 7");
        return make_avx_dct2_mixed_radix7(n, std::move(inner));
    }
    return build_portable<T>(n, std::move(inner));
}

template class Dct2MixedRadix7<float>;
template class Dct2MixedRadix7<double>;
template PlanResult<float> make_dct2_mixed_radix7<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct2_mixed_radix7<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
