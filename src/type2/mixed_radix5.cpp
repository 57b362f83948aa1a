/*
 * Builds and runs the portable radix-5 DCT-II step. build_portable checks n, makes the tangent and
 * cosine tables for m = n/5 and wraps them with the inner executor, while make_dct2_mixed_radix5
 * sends AVX2/FMA processors to the vectorised builder instead. Each block is split into five rows
 * of m at the front of scratch and transformed there by one inner call. A butterfly then writes
 * the outputs at multiples of m first and, for each k from 1 to m-1, a chain of five more outputs.
 */
#include "type2/mixed_radix5.h"

#include <memory>
#include <utility>

#include "avx/type2/mixed_radix.h"
#include "checked.h"
#include "cpu_features.h"
#include "panic.h"
#include "type2/odd_radix_split.h"
#include "type2/odd_radix_twiddles.h"

namespace kelto {

namespace {

// cos(2pi/5), cos(pi/5), sin(pi/5), sin(2pi/5).
template <class T>
inline constexpr T kC1 = T(0.30901699437494745);
template <class T>
inline constexpr T kC2 = T(0.8090169943749475);
template <class T>
inline constexpr T kS1 = T(0.5877852522924731);
template <class T>
inline constexpr T kS2 = T(0.9510565162951535);

// Scratch sizes beyond 2^64 cannot be allocated anyway; saturating keeps the
// "too short" and "out of memory" answers right without wrapping.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return checked_add(a, b).value_or(UINT64_MAX);
}

template <class T>
PlanResult<T> build_portable(std::uint64_t n, ExecutorHandle<T> inner) {
    if (n == 0) panic("Mixed radix 5 cannot be built for length 0");
    if (n % 5 != 0) panic("Mixed radix 5 should not be called on sizes no divisible by 5");
    const std::uint64_t m = n / 5;

    auto tables = make_odd_radix_twiddles<T, 5>(n, m);
    // A table failure passes its OutOfMemory straight through, and inner, held here by value, is
    // released when this function returns.
    if (!tables) return std::unexpected(tables.error());
    return std::make_shared<const Dct2MixedRadix5<T>>(std::move(tables->tan), std::move(tables->cos),
                                                      std::move(inner), n);
}

}  // namespace

// With m = 1 (n = 5) the constructor requires both tables to be empty, since 2(m-1) = 0 pairs, and
// the butterfly loop then never runs.
template <class T>
Dct2MixedRadix5<T>::Dct2MixedRadix5(AlignedBuffer<Complex<T>> tan_twiddles, AlignedBuffer<Complex<T>> cos_twiddles,
                                    ExecutorHandle<T> inner, std::uint64_t length)
    : tan_twiddles_(std::move(tan_twiddles)),
      cos_twiddles_(std::move(cos_twiddles)),
      inner_(std::move(inner)),
      length_(length) {
    // The kernel indexes the tables by column; a mismatch would read past them.
    if (length_ == 0 || length_ % 5 != 0 || tan_twiddles_.size() != 2 * (length_ / 5 - 1) ||
        cos_twiddles_.size() != 2 * (length_ / 5 - 1))
        panic("Mixed radix 5 tables do not match the length");
}

template <class T>
std::uint64_t Dct2MixedRadix5<T>::scratch_length() const {
    return saturating_add(length_, inner_->scratch_length());
}

template <class T>
Status Dct2MixedRadix5<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    // The inner executor gets exactly the scratch it asks for.
    scratch = scratch.first(scratch_length());
    const std::size_t n = length_;
    const std::size_t m = n / 5;
    T* r = scratch.data();

    // The block is only read here, so in place is safe.
    split_odd_radix<T, 5>(x, r, m);

    // The inner transform works over the n row values in scratch and gets everything after them as
    // its own scratch; a failing status is returned before y is touched.
    if (auto st = inner_->execute_with_scratch(scratch.first(n), scratch.subspan(n)); !st) return st;

    const T* v0 = r;
    const T* v1 = r + m;
    const T* v2 = r + 2 * m;
    const T* v3 = r + 3 * m;
    const T* v4 = r + 4 * m;
    const T c1 = kC1<T>, c2 = kC2<T>, s1 = kS1<T>, s2 = kS2<T>;

    // k = 0 has no mirrored partner m-k, so these five outputs use the rows unrotated; rows 3 and
    // 4 feed only y[m] and y[3m], and rows 0 to 2 the rest.
    y[0] = (v1[0] + v2[0]) + v0[0];
    y[4 * m] = (v1[0] * c1 - v2[0] * c2) + v0[0];
    y[3 * m] = -(v4[0] * s2 - v3[0] * s1);
    y[m] = v4[0] * s1 + v3[0] * s2;
    y[2 * m] = -((v2[0] * c1 - v1[0] * c2) + v0[0]);

    const Complex<T>* tw_tan = tan_twiddles_.data();
    const Complex<T>* tw_cos = cos_twiddles_.data();
    // For n = 10 (m = 2) the single pass k = 1 fills y[1], y[3], y[5], y[7] and y[9], and the k =
    // 0 outputs fill the even indices, so each output is written once.
    for (std::size_t k = 1; k < m; ++k) {
        // Pair 2(k-1) rotates rows 1 and 3, and pair 2k-1 rotates rows 2 and 4; each mixes row
        // value k with the mirrored value m-k.
        const Complex<T> t1 = tw_tan[2 * (k - 1)];
        const Complex<T> h1 = tw_cos[2 * (k - 1)];
        const Complex<T> t2 = tw_tan[2 * k - 1];
        const Complex<T> h2 = tw_cos[2 * k - 1];
        const T a1 = (v1[k] + t1.re * v3[m - k]) * h1.re;
        const T b1 = (v3[m - k] + t1.im * v1[k]) * h1.im;
        const T a2 = (v2[k] + t2.re * v4[m - k]) * h2.re;
        const T b2 = (v4[m - k] + t2.im * v2[k]) * h2.im;

        const T y0 = (a1 + a2) + v0[k];
        // Each later output is a scaled term minus the one before it, so the five outputs must be
        // computed in this order.
        const T y1 = T(2) * (b2 * s1 + b1 * s2) - y0;
        const T y2 = T(-2) * ((a2 * c1 - a1 * c2) + v0[k]) - y1;
        const T y3 = T(-2) * (b2 * s2 - b1 * s1) - y2;
        const T y4 = T(2) * ((a1 * c1 - a2 * c2) + v0[k]) - y3;
        y[k] = y0;
        y[2 * m - k] = y1;
        y[2 * m + k] = y2;
        y[4 * m - k] = y3;
        y[4 * m + k] = y4;
    }
    return {};
}

template <class T>
PlanResult<T> make_dct2_mixed_radix5(std::uint64_t n, ExecutorHandle<T> inner) {
    if (cpu_has_avx2_fma()) {
        if (n == 0) panic("Mixed radix 5 cannot be built for length 0");
        if (n % 5 != 0) panic("Mixed radix 5 should not be called on sizes no divisible by 5");
        return make_avx_dct2_mixed_radix5(n, std::move(inner));
    }
    return build_portable<T>(n, std::move(inner));
}

template class Dct2MixedRadix5<float>;
template class Dct2MixedRadix5<double>;
template PlanResult<float> make_dct2_mixed_radix5<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct2_mixed_radix5<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
