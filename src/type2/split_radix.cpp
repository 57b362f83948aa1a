/*
 * Builds and runs one portable split-radix DCT-II step. Both create and make_dct2_split_radix
 * check the inner lengths first. On a CPU with AVX2 and FMA, the factory hands the handles to the
 * AVX builders; otherwise it uses create. transform_block folds the block into the first n scratch
 * values, runs the n/2 then the n/4 executor there, and only then writes y.
 */
#include "type2/split_radix.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

#include "avx/type2/decompositions.h"

#include "checked.h"
#include "cpu_features.h"
#include "panic.h"
#include "trig.h"

namespace kelto {

namespace {

constexpr const char* kQuarterMismatch = "Invalid DCT was received, quarter size is not multiple of half";
constexpr const char* kHalfMismatch = "Invalid DCT was received, half size is not multiple of full size";

// Needs half = 2 quarter, checked first, then n = 2 half with n nonzero, since half = quarter = 0
// would pass both equalities. An overflowing doubling panics instead of wrapping. Example: half 8
// and quarter 4 pass only for n = 16.
void check_split_lengths(std::uint64_t n, std::uint64_t half_len, std::uint64_t quarter_len) {
    const auto twice_quarter = checked_mul(quarter_len, 2);
    if (!twice_quarter) panic(kQuarterMismatch);
    assert_eq(half_len, *twice_quarter, kQuarterMismatch);
    // A length the inner pair does not fit would run the inner executors over
    // the wrong number of blocks and give wrong values without an error.
    const auto twice_half = checked_mul(half_len, 2);
    if (n == 0 || !twice_half) panic(kHalfMismatch);
    assert_eq(n, *twice_half, kHalfMismatch);
}

}  // namespace

template <class T>
DctResult<Dct2SplitRadix<T>> Dct2SplitRadix<T>::create(std::uint64_t n, ExecutorHandle<T> half,
                                                       ExecutorHandle<T> quarter) {
    check_split_lengths(n, half->length(), quarter->length());
    return Dct2SplitRadix::build(n, std::move(half), std::move(quarter));
}

template <class T>
Status Dct2SplitRadix<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    const std::size_t n = this->n_;
    const std::size_t h = n / 2;
    const std::size_t q = n / 4;
    // Checked up front because the subspans below assume n split values followed by the inner
    // scratch.
    if (scratch.size() < this->total_scratch_) panic("split-radix DCT-II scratch is shorter than its layout");
    std::span<T> s = scratch.first(n);
    std::span<T> inner_scratch = scratch.subspan(n);
    const Complex<T>* tw = this->twiddles_.data();

    // 1. Fold and rotate; the block is only read here.
    for (std::size_t k = 0; k < q; ++k) {
        // The pairs (k, n-1-k) and (h-1-k, h+k) cover each mirrored pair once. So s[0..h) holds
        // x[m] + x[n-1-m] for every m < h, and s[h..n) holds the differences rotated by tw[k], the
        // upper one negated for odd k.
        const T a = x[k];
        const T b = x[n - 1 - k];
        const T c = x[h - 1 - k];
        const T d = x[h + k];
        const T re = tw[k].re;
        const T im = tw[k].im;
        s[k] = a + b;
        s[h - 1 - k] = c + d;
        const T u = a - b;
        const T v = c - d;
        s[h + k] = u * re + v * im;
        const T w = v * re - u * im;
        s[n - 1 - k] = (k % 2 == 1) ? -w : w;
    }

    // 2. Even outputs from the folded sums.
    const auto& half = this->half_;
    const auto& quarter = this->quarter_;
    if (auto r = half->execute_with_scratch(s.first(h), inner_scratch.first(this->half_scratch_)); !r) return r;
    // 3. Odd outputs: two quarter-length blocks in one call.
    if (auto r = quarter->execute_with_scratch(s.subspan(h, n - h), inner_scratch.first(this->quarter_scratch_)); !r)
        return r;

    // 4. Recombine.
    const T* e = s.data();
    // e holds the n/2 even outputs; a and b hold the two quarter-length blocks.
    const T* a = s.data() + h;
    const T* b = s.data() + h + q;
    y[0] = e[0];
    y[1] = a[0];
    y[2] = e[1];
    // Example n = 8 (q 2): y0 = e0, y1 = a0, y2 = e1; at i = 1, i + q is odd so t = b1, giving y3
    // = a1 + b1, y4 = e2, y5 = a1 - b1, y6 = e3; the last line sets y7 = -b0.
    for (std::size_t i = 1; i < q; ++i) {
        const T t0 = b[q - i];
        const T t = ((i + q) % 2 == 0) ? -t0 : t0;
        y[4 * i - 1] = a[i] + t;
        y[4 * i] = e[2 * i];
        y[4 * i + 1] = a[i] - t;
        y[4 * i + 2] = e[2 * i + 1];
    }
    y[n - 1] = -b[0];
    return {};
}

template <class T>
PlanResult<T> make_dct2_split_radix(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter) {
    if (cpu_has_avx2_fma()) {
        check_split_lengths(n, half->length(), quarter->length());
        if constexpr (std::is_same_v<T, double>)
            return make_avx_dct2_split_radix_d(n, std::move(half), std::move(quarter));
        else
            return make_avx_dct2_split_radix_f(n, std::move(half), std::move(quarter));
    }
    auto state = Dct2SplitRadix<T>::create(n, std::move(half), std::move(quarter));
    if (!state) return std::unexpected(state.error());
    return std::make_shared<const Dct2SplitRadix<T>>(std::move(*state));
}

template class Dct2SplitRadix<float>;
template class Dct2SplitRadix<double>;
template PlanResult<float> make_dct2_split_radix<float>(std::uint64_t, ExecutorHandle<float>, ExecutorHandle<float>);
template PlanResult<double> make_dct2_split_radix<double>(std::uint64_t, ExecutorHandle<double>,
                                                          ExecutorHandle<double>);

}  // namespace kelto
