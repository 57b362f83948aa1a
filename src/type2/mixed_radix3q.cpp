/*
 * Builds and runs a length-3m DCT-II step over one inner executor, with the block split and the
 * two twiddle tables of m - 1 entries supplied by shared odd-radix helpers. Each block is split
 * into three rows in scratch, and the inner executor transforms them in place in one call. Each
 * column k is then combined with its mirror m - k into three outputs. The general builder hands
 * off to a vectorised executor on AVX2/FMA hardware; the portable builder never does.
 */
#include "type2/mixed_radix3q.h"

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

// sin(pi/3).
template <class T>
inline constexpr T kH = T(0.8660254037844386);

template <class T>
PlanResult<T> build_portable(std::uint64_t n, ExecutorHandle<T> inner) {
    if (n == 0) panic("Mixed radix 3 cannot be built for length 0");
    if (n % 3 != 0) panic("Mixed radix 3 should not be called on sizes no divisible by 3");
    const std::uint64_t m = n / 3;

    // One call yields both the cosine and tangent tables; its error is passed on unchanged.
    auto tables = make_odd_radix_twiddles<T, 3>(n, m);
    if (!tables) return std::unexpected(tables.error());
    return std::make_shared<const Dct2MixedRadix3q<T>>(std::move(tables->cos), std::move(tables->tan),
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

    // The split and the inner transform work only in scratch, so y is first written after both and
    // may alias x.
    split_odd_radix<T, 3>(x, r, m);

    // Its scratch is exactly the part after the n samples of rows; a failing status returns before
    // y is touched.
    if (auto st = inner_->execute_with_scratch(scratch.first(n), scratch.subspan(n)); !st) return st;

    const T* v0 = r;
    const T* v1 = r + m;
    const T* v2 = r + 2 * m;
    const T h = kH<T>;
    const T half = T(-0.5);

    // Column 0 has no mirror: y[0], y[m] and y[2m] come from v0[0], v1[0] and v2[0] alone.
    y[0] = v1[0] + v0[0];
    y[m] = v2[0] * h;
    y[2 * m] = -((v1[0] * half) + v0[0]);

    const Complex<T>* tw_tan = tan_twiddles_.data();
    const Complex<T>* tw_cos = cos_twiddles_.data();
    for (std::size_t k = 1; k < m; ++k) {
        const Complex<T> t = tw_tan[k - 1];
        const Complex<T> g = tw_cos[k - 1];
        // Example m = 2, k = 1: the mirror m - k is 1, and the outputs land in y[1], y[3] and
        // y[5], the slots column 0 leaves.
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
        // Checked here because the vectorised builder is reached before the portable builder's own
        // checks.
        if (n == 0) panic("Mixed radix 3 cannot be built for length 0");
        if (n % 3 != 0) panic("Mixed radix 3 should not be called on sizes no divisible by 3");
        return make_avx_dct2_mixed_radix3(n, std::move(inner));
    }
    return build_portable<T>(n, std::move(inner));
}

template <class T>
PlanResult<T> make_portable_dct2_mixed_radix3(std::uint64_t n, ExecutorHandle<T> inner) {
    return build_portable<T>(n, std::move(inner));
}

template class Dct2MixedRadix3q<float>;
template class Dct2MixedRadix3q<double>;
template PlanResult<float> make_dct2_mixed_radix3<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct2_mixed_radix3<double>(std::uint64_t, ExecutorHandle<double>);
template PlanResult<float> make_portable_dct2_mixed_radix3<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_portable_dct2_mixed_radix3<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
