/*
 * Builds and runs a length-3m DCT-II step over one inner executor. The builder computes a tangent
 * table and a cosine table of m - 1 complex pairs. Each block is split into three rows of m in
 * scratch, and the inner executor transforms them in one call. Column k is then combined with its
 * mirror m - k through the tables into three outputs.
 */
#include "type2/mixed_radix3.h"

#include <memory>
#include <utility>

#include "checked.h"
#include "cpu_features.h"
#include "panic.h"
#include "trig.h"

namespace kelto {

namespace {

// sin(pi/3).
template <class T>
inline constexpr T kH = T(0.8660254037844386);

// Tangents (or cosines) of 2i/(2N) and 2(m-i)/(2N) for i = 1 .. m-1. 2N is
// formed in 64-bit; the remaining arithmetic runs in the sample precision.
template <class T, class F>
void fill_table(Complex<T>* table, std::uint64_t n, std::uint64_t m, F f) {
    // 2N is summed in double, so a huge N cannot wrap as n + n would.
    const T two_n = static_cast<T>(static_cast<double>(n) + static_cast<double>(n));
    for (std::uint64_t i = 1; i < m; ++i) {
        const T fi = static_cast<T>(i);
        const T fj = static_cast<T>(m - i);
        // Each entry pairs column i with its mirror m - i. Example N = 9, m = 3: entry 0 gets
        // f(2/18) and f(4/18), entry 1 the same two swapped.
        table[i - 1] = {f((T(2) * fi) / two_n), f((T(2) * fj) / two_n)};
    }
}

template <class T>
PlanResult<T> build_portable(std::uint64_t n, ExecutorHandle<T> inner) {
    if (n == 0) panic("Mixed radix 3 cannot be built for length 0");
    if (n % 3 != 0) panic("Mixed radix 3 should not be called on sizes no divisible by 3");
    const std::uint64_t m = n / 3;

    // For N = 3 both tables are empty, as column 0 needs no twiddle.
    auto tan_table = AlignedBuffer<Complex<T>>::zeroed(m - 1);
    if (!tan_table) return std::unexpected(tan_table.error());
    fill_table<T>(tan_table->data(), n, m, [](T x) { return tanpi(x); });

    auto cos_table = AlignedBuffer<Complex<T>>::zeroed(m - 1);
    if (!cos_table) return std::unexpected(cos_table.error());
    fill_table<T>(cos_table->data(), n, m, [](T x) { return cospi(x); });

    return std::make_shared<const Dct2MixedRadix3q<T>>(std::move(*cos_table), std::move(*tan_table),
                                                       std::move(inner), n);
}

}  // namespace

template <class T>
Dct2MixedRadix3q<T>::Dct2MixedRadix3q(AlignedBuffer<Complex<T>> cos_twiddles, AlignedBuffer<Complex<T>> tan_twiddles,
                                      ExecutorHandle<T> inner, std::uint64_t length)
    : cos_twiddles_(std::move(cos_twiddles)),
      tan_twiddles_(std::move(tan_twiddles)),
      inner_(std::move(inner)),
      inner_scratch_length_(inner_->scratch_length()),
      length_(length),
      scratch_length_(checked_add(length, inner_scratch_length_).value_or(UINT64_MAX)) {
    // The kernel indexes the tables by column; a mismatch would read past them.
    if (length_ == 0 || length_ % 3 != 0 || cos_twiddles_.size() != length_ / 3 - 1 ||
        tan_twiddles_.size() != length_ / 3 - 1)
        panic("Mixed radix 3 tables do not match the length");
}

template <class T>
Status Dct2MixedRadix3q<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    // The inner executor gets exactly the scratch it asks for.
    scratch = scratch.first(scratch_length_);
    const std::size_t n = length_;
    const std::size_t m = n / 3;
    T* r = scratch.data();

    // Row 0 takes each triple's middle sample, row 1 the sum of its outer two, row 2 their
    // difference, negated on odd j. Example m = 2: r = {x1, x4, x0+x2, x3+x5, x0-x2, x5-x3}. All
    // of x is read here before y is written, so they may alias.
    for (std::size_t j = 0; j < m; ++j) {
        const T* g = x + 3 * j;
        r[j] = g[1];
        r[m + j] = g[0] + g[2];
        T d = g[0] - g[2];
        if (j & 1) d = -d;
        r[2 * m + j] = d;
    }

    // All three rows go to the inner executor as one span of n samples, transformed in place; a
    // failure returns before y is touched.
    if (auto st = inner_->execute_with_scratch(scratch.first(n), scratch.subspan(n)); !st) return st;

    const T* v0 = r;
    const T* v1 = r + m;
    const T* v2 = r + 2 * m;
    const T h = kH<T>;
    const T half = T(-0.5);

    // Column 0 has no mirror, so y[0], y[m] and y[2m] use its values alone.
    y[0] = v1[0] + v0[0];
    y[m] = v2[0] * h;
    y[2 * m] = -((v1[0] * half) + v0[0]);

    const Complex<T>* tw_tan = tan_twiddles_.data();
    const Complex<T>* tw_cos = cos_twiddles_.data();
    for (std::size_t k = 1; k < m; ++k) {
        const Complex<T> t = tw_tan[k - 1];
        const Complex<T> g = tw_cos[k - 1];
        // Column k and its mirror m - k fill y[k], y[2m-k] and y[2m+k]; with column 0 every slot
        // is written once, and for m = 1 the loop is empty.
        const T a = (v1[k] + t.re * v2[m - k]) * g.re;
        const T b = ((v2[m - k] + t.im * v1[k]) * g.im) * h;
        const T y0 = a + v0[k];
        const T y1 = T(2) * b - y0;
        const T y2 = T(-2) * ((a * half) + v0[k]) - y1;
        y[k] = y0;
        y[2 * m - k] = y1;
        y[2 * m + k] = y2;
    }
    return {};
}

template <class T>
PlanResult<T> make_dct2_mixed_radix3(std::uint64_t n, ExecutorHandle<T> inner) {
    if (cpu_has_avx2_fma()) {
        // The AVX2/FMA twin plugs in here; until it is built the portable
        // executor below serves this branch too.
    }
    return build_portable<T>(n, std::move(inner));
}

template class Dct2MixedRadix3q<float>;
template class Dct2MixedRadix3q<double>;
template PlanResult<float> make_dct2_mixed_radix3<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct2_mixed_radix3<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
