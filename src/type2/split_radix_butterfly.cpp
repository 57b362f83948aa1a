/*
 * Builds the written-out split-radix DCT-II butterflies of length 128, 256 and 512. Twiddles are
 * computed per construction and copied into the executor, whose constructor checks the inner
 * lengths. The no-argument factory takes the inner executors from the DCT-II cache and stops if a
 * cell is missing. transform_block folds x into two stack arrays, runs the inner executors in
 * place on them and recombines into y.
 */
#include "type2/split_radix_butterfly.h"

#include <memory>
#include <span>
#include <string>
#include <utility>

#include "dct2_cache.h"
#include "panic.h"
#include "trig.h"

namespace kelto {

namespace {

template <class T>
ExecutorHandle<T> cached_or_stop(std::uint64_t n) {
    // An empty result panics, naming the length that was asked for.
    auto cell = dct2_cached<T>(n);
    if (!cell) panic("the DCT-II cache has no cell of length " + std::to_string(n));
    return std::move(*cell);
}

}  // namespace

template <class T, std::size_t N>
Dct2SplitRadixButterfly<T, N>::Dct2SplitRadixButterfly(ExecutorHandle<T> half, ExecutorHandle<T> quarter,
                                                       const std::array<Complex<T>, N / 4>& twiddles)
    : half_(std::move(half)), quarter_(std::move(quarter)), twiddles_(twiddles) {
    assert_eq(half_->length(), N / 2, "split-radix butterfly: the half-length executor has the wrong length");
    assert_eq(quarter_->length(), N / 4, "split-radix butterfly: the quarter-length executor has the wrong length");
}

template <class T, std::size_t N>
Status Dct2SplitRadixButterfly<T, N>::transform_block(const T* x, T* y) const {
    constexpr std::size_t h = N / 2;
    constexpr std::size_t q = N / 4;
    // The folded values live on the stack, h each, so x is fully read before y is written and x
    // may equal y; for N = 512 and double this is 4 KiB.
    T a[h];
    T b[h];
    for (std::size_t m = 0; m < h; ++m) a[m] = x[m] + x[N - 1 - m];
    for (std::size_t i = 0; i < q; ++i) {
        const T c = twiddles_[i].re;
        const T s = twiddles_[i].im;
        const T u = x[i] - x[N - 1 - i];
        const T v = x[h - 1 - i] - x[h + i];
        b[i] = c * u + s * v;
        const T w = c * v - s * u;
        // b[0..q) gets the rotated lower differences and b[q..h) the upper ones in reverse order,
        // negated for odd i.
        b[h - 1 - i] = i % 2 == 0 ? w : -w;
    }
    if (auto r = half_->execute(std::span<T>(a, h)); !r) return r;
    // The quarter executor runs on all h values of b, two length-q blocks in one call; an inner
    // error returns before y is written.
    if (auto r = quarter_->execute(std::span<T>(b, h)); !r) return r;

    const T* q1 = b;
    const T* q2 = b + q;
    y[0] = a[0];
    y[1] = q1[0];
    y[2] = a[1];
    for (std::size_t i = 1; i < q; ++i) {
        // t keeps its sign for odd i, which with q even matches the (i + q) parity rule of
        // Dct2SplitRadix. Example q = 32, i = 1: y3 = q1[1] + q2[31], y5 = q1[1] - q2[31].
        const T t = i % 2 == 1 ? q2[q - i] : -q2[q - i];
        y[4 * i - 1] = q1[i] + t;
        y[4 * i] = a[2 * i];
        y[4 * i + 1] = q1[i] - t;
        y[4 * i + 2] = a[2 * i + 1];
    }
    y[N - 1] = -q2[0];
    return {};
}

template <class T, std::size_t N>
std::array<Complex<T>, N / 4> make_split_radix_butterfly_twiddles() {
    std::array<Complex<T>, N / 4> out;
    // N is a power of two, so each -(2i+1)/(2N) is exact in double, and 2i+1 < N/2 keeps it exact
    // in float. Example N = 128, i = 0: the argument is -1/256, stored as (cos(pi/256),
    // sin(pi/256)).
    const double step = 1.0 / (4.0 * static_cast<double>(N));  // a power of two
    for (std::size_t i = 0; i < N / 4; ++i) {
        const double a = static_cast<double>(2 * i + 1) * -2.0 * step;
        const SinCos<T> sc = sincospi(static_cast<T>(a));
        out[i] = {sc.cos, -sc.sin};
    }
    return out;
}

template <class T, std::size_t N>
ExecutorHandle<T> make_from(ExecutorHandle<T> half, ExecutorHandle<T> quarter,
                            const std::array<Complex<T>, N / 4>& twiddles) {
    // Any N other than 128 or 256 becomes Dct2Butterfly512.
    if constexpr (N == 128)
        return std::make_shared<const Dct2Butterfly128<T>>(std::move(half), std::move(quarter), twiddles);
    else if constexpr (N == 256)
        return std::make_shared<const Dct2Butterfly256<T>>(std::move(half), std::move(quarter), twiddles);
    else
        return std::make_shared<const Dct2Butterfly512<T>>(std::move(half), std::move(quarter), twiddles);
}

template <class T, std::size_t N>
ExecutorHandle<T> make_dct2_split_radix_butterfly(ExecutorHandle<T> half, ExecutorHandle<T> quarter) {
    return make_from<T, N>(std::move(half), std::move(quarter), make_split_radix_butterfly_twiddles<T, N>());
}

template <class T, std::size_t N>
ExecutorHandle<T> make_dct2_split_radix_butterfly() {
    const auto twiddles = make_split_radix_butterfly_twiddles<T, N>();
    ExecutorHandle<T> half = cached_or_stop<T>(N / 2);
    ExecutorHandle<T> quarter = cached_or_stop<T>(N / 4);
    return make_from<T, N>(std::move(half), std::move(quarter), twiddles);
}

#define KELTO_SPLIT_RADIX_BUTTERFLY(T, N)                                                                    \
    template class Dct2SplitRadixButterfly<T, N>;                                                            \
    template class Dct2Butterfly##N<T>;                                                                      \
    template std::array<Complex<T>, N / 4> make_split_radix_butterfly_twiddles<T, N>();                      \
    template ExecutorHandle<T> make_dct2_split_radix_butterfly<T, N>(ExecutorHandle<T>, ExecutorHandle<T>); \
    template ExecutorHandle<T> make_dct2_split_radix_butterfly<T, N>();
KELTO_SPLIT_RADIX_BUTTERFLY(float, 128)
KELTO_SPLIT_RADIX_BUTTERFLY(double, 128)
KELTO_SPLIT_RADIX_BUTTERFLY(float, 256)
KELTO_SPLIT_RADIX_BUTTERFLY(double, 256)
KELTO_SPLIT_RADIX_BUTTERFLY(float, 512)
KELTO_SPLIT_RADIX_BUTTERFLY(double, 512)
#undef KELTO_SPLIT_RADIX_BUTTERFLY

}  // namespace kelto
