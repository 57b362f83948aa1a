/*
 * Builds and runs the scalar split-radix DCT-III and the DST-III wrapped around it. create checks
 * that n = 2 half = 4 quarter before any state is built. transform_block gathers a block into
 * three scratch regions, runs the half executor on the even inputs and the quarter executor twice
 * on the odd sums and differences, then combines them with the twiddles. The DST-III reverses each
 * block before the DCT-III kernel and negates the odd outputs after it.
 */
#include "type3/split_radix.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>

#include "avx/type3/butterflies.h"
#include "checked.h"
#include "cpu_features.h"
#include "panic.h"

namespace kelto {

namespace {

constexpr const char* kDct3QuarterMismatch =
    "Invalid DCT was received, quarter size is not multiple of half for Split-Radix DCT-III";
constexpr const char* kDst3QuarterMismatch =
    "Invalid DCT was received, quarter size is not multiple of half for Split-Radix DST-III";
constexpr const char* kHalfMismatch = "Invalid DCT was received, half size is not multiple of full size";

// Panics with msg unless half_len is exactly twice quarter_len. The doubling is overflow-checked
// first, so a huge quarter length panics instead of wrapping. Example: half 8 with quarter 4
// passes; with quarter 3 it stops.
void check_quarter(std::uint64_t half_len, std::uint64_t quarter_len, const char* msg) {
    const auto twice_quarter = checked_mul(quarter_len, 2);
    if (!twice_quarter) panic(msg);
    assert_eq(half_len, *twice_quarter, msg);
}

template <class T>
T flip_sign(T v) {
    return -v;  // negation only flips the sign bit, NaN payloads included
}

}  // namespace

template <class T>
DctResult<Dct3SplitRadix<T>> Dct3SplitRadix<T>::create(std::uint64_t n, ExecutorHandle<T> half,
                                                       ExecutorHandle<T> quarter) {
    const std::uint64_t half_len = half->length();
    check_quarter(half_len, quarter->length(), kDct3QuarterMismatch);
    // A length the inner pair does not fit would index past the block or run
    // the inner executors over the wrong number of blocks.
    const auto twice_half = checked_mul(half_len, 2);
    // half_len must be at least 2 so that q = n/4 is at least 1. With half 4, n must be exactly 8.
    if (!twice_half || half_len < 2) panic(kHalfMismatch);
    assert_eq(n, *twice_half, kHalfMismatch);

    return Dct3SplitRadix::build(n, std::move(half), std::move(quarter));
}

template <class T>
Status Dct3SplitRadix<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    const std::size_t n = this->n_;
    const std::size_t h = n / 2;
    const std::size_t q = n / 4;
    if (scratch.size() < this->total_scratch_) panic("split-radix DCT-III scratch is shorter than its layout");
    T* e = scratch.data();
    T* s = scratch.data() + h;
    T* d = scratch.data() + h + q;
    std::span<T> tail = scratch.subspan(n);

    // 1. Gather: every read of x happens here.
    for (std::size_t m = 0; m < h; ++m) e[m] = x[2 * m];
    // Entry 0 of each quarter block is doubled, offsetting the half weight the DCT-III gives its
    // first input (the x[0] * 0.5 of the prime kernel). For n = 8: s = {2 x1, x3 + x5} and d = {2
    // x7, x3 - x5}.
    s[0] = T(2) * x[1];
    d[0] = T(2) * x[n - 1];
    for (std::size_t j = 1; j < q; ++j) {
        s[j] = x[4 * j - 1] + x[4 * j + 1];
        // d is filled back to front: j = 1 lands in d[q-1], so d[k] for k >= 1 holds the
        // difference taken at j = q - k.
        d[q - j] = x[4 * j - 1] - x[4 * j + 1];
    }

    // 2. The three inner transforms, one block each.
    const auto& half = this->half_;
    const auto& quarter = this->quarter_;
    // The three runs take the tail in turn, each using only its own scratch length from the tail's
    // start. Any inner error returns before y is touched.
    if (auto r = half->execute_with_scratch(std::span<T>(e, h), tail.first(this->half_scratch_)); !r) return r;
    if (auto r = quarter->execute_with_scratch(std::span<T>(s, q), tail.first(this->quarter_scratch_)); !r) return r;
    if (auto r = quarter->execute_with_scratch(std::span<T>(d, q), tail.first(this->quarter_scratch_)); !r) return r;

    // 3. Combine.
    const Complex<T>* tw = this->twiddles_.data();
    // Each k writes four outputs, one in each quarter of y, so every index is written exactly
    // once. For n = 8: k = 0 writes y0, y7, y3 and y4, and k = 1 writes y1, y6, y2 and y5.
    for (std::size_t k = 0; k < q; ++k) {
        const T c = tw[k].re;
        const T sn = tw[k].im;
        // d enters with an alternating sign: odd k use the negated value.
        const T dk = (k % 2 == 0) ? d[k] : flip_sign(d[k]);
        const T u = s[k] * c + sn * dk;
        const T v = s[k] * sn - c * dk;
        const T lo = e[k];
        const T hi = e[h - 1 - k];
        y[k] = lo + u;
        y[n - 1 - k] = lo - u;
        y[h - 1 - k] = hi + v;
        y[h + k] = hi - v;
    }
    return {};
}

template <class T>
PlanResult<T> make_dct3_split_radix(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter) {
    // When AVX2 and FMA are present, the vector twin is planned instead, and the scalar state
    // below is built only otherwise.
    if (cpu_has_avx2_fma()) {
        // The twin makes the same inner-length check before it builds anything.
        if constexpr (std::is_same_v<T, double>) return make_avx_dct3_split_radixd(n, std::move(half), std::move(quarter));
        else return make_avx_dct3_split_radixf(n, std::move(half), std::move(quarter));
    }
    auto state = Dct3SplitRadix<T>::create(n, std::move(half), std::move(quarter));
    // An error from create is forwarded unchanged. On success the state is moved into a shared
    // const executor.
    if (!state) return std::unexpected(state.error());
    return std::make_shared<const Dct3SplitRadix<T>>(std::move(*state));
}

template <class T>
DctResult<Dst3SplitRadix<T>> Dst3SplitRadix<T>::create(std::uint64_t n, ExecutorHandle<T> half,
                                                       ExecutorHandle<T> quarter) {
    // Checking here first makes a quarter mismatch panic with the DST-III message. The DCT-III
    // create then repeats the checks.
    check_quarter(half->length(), quarter->length(), kDst3QuarterMismatch);
    auto dct = Dct3SplitRadix<T>::create(n, std::move(half), std::move(quarter));
    if (!dct) return std::unexpected(dct.error());
    return Dst3SplitRadix(std::move(*dct), n);
}

template <class T>
Status Dst3SplitRadix<T>::execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const {
    const std::size_t n = this->length_;
    return this->each_block_in_place(buffer, scratch, [&](T* block, std::span<T> work) -> Status {
        // Example with n = 4: {x0, x1, x2, x3} becomes {x3, x2, x1, x0}, the DCT-III runs on it,
        // and then outputs 1 and 3 are negated.
        std::reverse(block, block + n);
        if (auto st = this->dct_.execute_with_scratch(std::span<T>(block, n), work); !st) return st;
        for (std::size_t j = 1; j < n; j += 2) block[j] = flip_sign(block[j]);
        return {};
    });
}

template <class T>
Status Dst3SplitRadix<T>::execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                                            std::span<T> scratch) const {
    // Empty buffers succeed whatever the scratch; otherwise a short scratch is
    // reported before the first output block is written.
    const std::size_t n = this->length_;
    if (auto st = check_out_of_place(input.size(), output.size(), n, 0, 0); !st) return st;
    const std::uint64_t required = this->dct_.scratch_length();
    if (!input.empty() && scratch.size() < required)
        return std::unexpected(DctError::invalid_scratch_size(required, scratch.size()));
    for (std::size_t off = 0; off < input.size(); off += n) {
        const T* x = input.data() + off;
        T* block = output.data() + off;
        // The reversed copy goes straight into the output block, so the DCT-III runs in place
        // there and the input is never written.
        for (std::size_t j = 0; j < n; ++j) block[j] = x[n - 1 - j];
        if (auto st = this->dct_.execute_with_scratch(std::span<T>(block, n), scratch); !st) return st;
        for (std::size_t j = 1; j < n; j += 2) block[j] = flip_sign(block[j]);
    }
    return {};
}

// These explicit instantiations back the header's extern template declarations for float and
// double.
template class Dct3SplitRadix<float>;
template class Dct3SplitRadix<double>;
template class Dst3SplitRadix<float>;
template class Dst3SplitRadix<double>;
template PlanResult<float> make_dct3_split_radix<float>(std::uint64_t, ExecutorHandle<float>, ExecutorHandle<float>);
template PlanResult<double> make_dct3_split_radix<double>(std::uint64_t, ExecutorHandle<double>,
                                                          ExecutorHandle<double>);

}  // namespace kelto
