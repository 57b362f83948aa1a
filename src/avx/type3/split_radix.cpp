// AVX2/FMA DCT-III of a power-of-two length n by one split-radix step over the
// DCT-IIIs of n/2 and n/4: the even inputs and the folded odd inputs go into
// scratch, the inner executors transform them there, and the rotations join
// the three, L = 4 (f64) or 8 (f32) indices at a time.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "avx/avx_twiddles.h"
#include "avx/block_executor.h"
#include "avx/lanes.h"
#include "avx/type3/butterflies.h"
#include "avx/table_alloc.h"
#include "avx/type3/vec_ops.h"
#include "checked.h"
#include "panic.h"

namespace kelto {
namespace {

constexpr const char* kQuarterMismatch =
    "Invalid DCT was received, quarter size is not multiple of half for Split-Radix DCT-III";
constexpr const char* kHalfMismatch = "Invalid DCT was received, half size is not multiple of full size";

template <class T>
class AvxDct3SplitRadix : public AvxBlockExecutor<T, AvxDct3SplitRadix<T>> {
    using V = typename AvxLanes<T>::Vec;
    static constexpr std::size_t L = AvxLanes<T>::kCount;

public:
    AvxDct3SplitRadix(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter, AvxTable<T> table) {
        half_scratch_ = half->scratch_length();
        quarter_scratch_ = quarter->scratch_length();
        twiddles_ = std::move(table);
        half_ = std::move(half);
        quarter_ = std::move(quarter);
        n_ = n;
        // Too large to express can never be met: saturate so allocation fails.
        scratch_ = checked_add(n, std::max(half_scratch_, quarter_scratch_))
                       .value_or(std::numeric_limits<std::uint64_t>::max());
    }

    std::uint64_t length() const final { return n_; }
    std::uint64_t scratch_length() const final { return scratch_; }
    std::string describe() const final { return describe_with(*this, half_, quarter_); }

private:
    friend class AvxBlockExecutor<T, AvxDct3SplitRadix<T>>;

    // Reads x whole before writing y, so x may equal y.
    KELTO_AVX2 Status transform_block(const T* x, T* y, std::span<T> scratch) const {
        const std::size_t n = n_;
        const std::size_t h = n / 2;
        const std::size_t q = n / 4;
        T* e = scratch.data();
        T* u = e + h;
        T* v = u + q;
        std::span<T> tail = scratch.subspan(n);

        // The even samples and the folded odd ones, L at a time where whole
        // groups fit (lanes picked out of whole loads, no sample past the
        // block read), the rest one by one.
        std::size_t k = 0;
        for (; k + L <= h; k += L) storeu(e + k, even_lanes(loadu(x + 2 * k), loadu(x + 2 * k + L)));
        for (; k < h; ++k) e[k] = x[2 * k];
        u[0] = T(2) * x[1];
        v[0] = T(2) * x[n - 1];
        std::size_t j = 1;
        for (; j + L <= q; j += L) {
            // x_4j-1 and x_4j+1 for L values of j: lanes 0 and 2 of each run
            // of four samples from x_4j-1 on.
            const T* p = x + 4 * j - 1;
            const V lo = even_lanes(loadu(p), loadu(p + L));
            const V hi = even_lanes(loadu(p + 2 * L), loadu(p + 3 * L));
            const V a = even_lanes(lo, hi);
            const V b = odd_lanes(lo, hi);
            storeu(u + j, a + b);
            storeu(v + q - j - L + 1, reversed(a - b));
        }
        for (; j < q; ++j) {
            u[j] = x[4 * j - 1] + x[4 * j + 1];
            v[q - j] = x[4 * j - 1] - x[4 * j + 1];
        }

        if (auto r = half_->execute_with_scratch(std::span<T>(e, h), tail.first(half_scratch_)); !r) return r;
        if (auto r = quarter_->execute_with_scratch(std::span<T>(u, q), tail.first(quarter_scratch_)); !r) return r;
        if (auto r = quarter_->execute_with_scratch(std::span<T>(v, q), tail.first(quarter_scratch_)); !r) return r;

        // Whole groups; every group starts at an even index.
        std::size_t i = 0;
        for (; i + L <= q; i += L) {
            const V c = load_entry(twiddles_[2 * (i / L)]);
            const V s = load_entry(twiddles_[2 * (i / L) + 1]);
            const V uu = loadu(u + i);
            const V w = negate_odd(loadu(v + i));
            const V a = fmadd(c, uu, s * w);
            const V b = fmadd(s, uu, c * (-w));
            const V lo = loadu(e + i);
            const V hi = reversed(loadu(e + h - i - L));
            storeu(y + i, lo + a);
            storeu(y + n - i - L, reversed(lo - a));
            storeu(y + h - i - L, reversed(hi + b));
            storeu(y + h + i, hi - b);
        }
        // The short tail of n = 8 (and 16 in f32): the same operations, one
        // index at a time.
        for (; i < q; ++i) {
            const T c = lane_of(twiddles_[2 * (i / L)], static_cast<unsigned>(i % L));
            const T s = lane_of(twiddles_[2 * (i / L) + 1], static_cast<unsigned>(i % L));
            const T w = (i % 2 == 0) ? v[i] : -v[i];
            const T a = fmadd(c, u[i], s * w);
            const T b = fmadd(s, u[i], c * (-w));
            const T lo = e[i];
            const T hi = e[h - 1 - i];
            y[i] = lo + a;
            y[n - 1 - i] = lo - a;
            y[h - 1 - i] = hi + b;
            y[h + i] = hi - b;
        }
        return {};
    }

    AvxTable<T> twiddles_;
    ExecutorHandle<T> half_;
    ExecutorHandle<T> quarter_;
    std::uint64_t n_ = 0;
    std::uint64_t scratch_ = 0;
    std::uint64_t half_scratch_ = 0;
    std::uint64_t quarter_scratch_ = 0;
};

class AvxDct3SplitRadixD final : public AvxDct3SplitRadix<double> {
    using AvxDct3SplitRadix::AvxDct3SplitRadix;
};
class AvxDct3SplitRadixF final : public AvxDct3SplitRadix<float> {
    using AvxDct3SplitRadix::AvxDct3SplitRadix;
};

template <class T, class Final>
DctResult<ExecutorHandle<T>> create_split_radix(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter) {
    const auto twice_quarter = checked_mul(quarter->length(), 2);
    if (!twice_quarter) panic(kQuarterMismatch);
    assert_eq(half->length(), *twice_quarter, kQuarterMismatch);
    // A length the inner pair does not fit would index past the block or run
    // the inner executors over the wrong number of blocks.
    const auto twice_half = checked_mul(half->length(), 2);
    if (!twice_half || half->length() < 2) panic(kHalfMismatch);
    assert_eq(n, *twice_half, kHalfMismatch);
    constexpr std::uint64_t L = AvxLanes<T>::kCount;
    const std::uint64_t q = n / 4;
    auto table = try_avx_table<T>(2 * ((q + L - 1) / L), q, [n] { return make_split_radix_twiddles<T>(n); });
    if (!table) return std::unexpected(table.error());
    return std::make_shared<const Final>(n, std::move(half), std::move(quarter), std::move(*table));
}

}  // namespace

DctResult<ExecutorHandle<double>> make_avx_dct3_split_radixd(std::uint64_t n, ExecutorHandle<double> half,
                                                             ExecutorHandle<double> quarter) {
    return create_split_radix<double, AvxDct3SplitRadixD>(n, std::move(half), std::move(quarter));
}
DctResult<ExecutorHandle<float>> make_avx_dct3_split_radixf(std::uint64_t n, ExecutorHandle<float> half,
                                                            ExecutorHandle<float> quarter) {
    return create_split_radix<float, AvxDct3SplitRadixF>(n, std::move(half), std::move(quarter));
}

}  // namespace kelto
