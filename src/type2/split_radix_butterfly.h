// DCT-II of length 128, 256 or 512: one split-radix step written out over
// the cached DCT-II executors of N/2 (even outputs) and N/4 (odd outputs, two
// blocks in one call). The three lengths share this one definition; each has
// its own named type, Dct2Butterfly128, Dct2Butterfly256 and Dct2Butterfly512.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "complex.h"
#include "composite_butterfly.h"
#include "executor.h"

namespace kelto {

template <class T, std::size_t N>
class Dct2SplitRadixButterfly : public CompositeButterflyExecutor<T, Dct2SplitRadixButterfly<T, N>, N> {
public:
    // twiddles[i] = (cos t, sin t), t = pi (2i+1) / (2N). Stops with a panic
    // unless half and quarter have lengths N/2 and N/4.
    Dct2SplitRadixButterfly(ExecutorHandle<T> half, ExecutorHandle<T> quarter,
                            const std::array<Complex<T>, N / 4>& twiddles);

    std::string describe() const override { return describe_with(*this, half_, quarter_); }

    Status transform_block(const T* x, T* y) const;

private:
    ExecutorHandle<T> half_;
    ExecutorHandle<T> quarter_;
    std::array<Complex<T>, N / 4> twiddles_;
};

template <class T>
class Dct2Butterfly128 final : public Dct2SplitRadixButterfly<T, 128> {
public:
    using Dct2SplitRadixButterfly<T, 128>::Dct2SplitRadixButterfly;
};

template <class T>
class Dct2Butterfly256 final : public Dct2SplitRadixButterfly<T, 256> {
public:
    using Dct2SplitRadixButterfly<T, 256>::Dct2SplitRadixButterfly;
};

template <class T>
class Dct2Butterfly512 final : public Dct2SplitRadixButterfly<T, 512> {
public:
    using Dct2SplitRadixButterfly<T, 512>::Dct2SplitRadixButterfly;
};

// The N/4 rotations of the step, computed in T: sincospi at -(2i+1)/(2N),
// formed exactly in 64-bit, taken as (cos, -sin).
template <class T, std::size_t N>
std::array<Complex<T>, N / 4> make_split_radix_butterfly_twiddles();

// The butterfly over the given inner executors, with its own twiddles.
template <class T, std::size_t N>
ExecutorHandle<T> make_dct2_split_radix_butterfly(ExecutorHandle<T> half, ExecutorHandle<T> quarter);

// The butterfly over the executors of the DCT-II cells of N/2 and N/4, as
// the cell of length N builds it (filling those cells first where empty).
template <class T, std::size_t N>
ExecutorHandle<T> make_dct2_split_radix_butterfly();

#define KELTO_SPLIT_RADIX_BUTTERFLY_EXTERN(T, N)                                                          \
    extern template class Dct2SplitRadixButterfly<T, N>;                                                  \
    extern template class Dct2Butterfly##N<T>;                                                            \
    extern template std::array<Complex<T>, N / 4> make_split_radix_butterfly_twiddles<T, N>();            \
    extern template ExecutorHandle<T> make_dct2_split_radix_butterfly<T, N>(ExecutorHandle<T>, ExecutorHandle<T>); \
    extern template ExecutorHandle<T> make_dct2_split_radix_butterfly<T, N>();
KELTO_SPLIT_RADIX_BUTTERFLY_EXTERN(float, 128)
KELTO_SPLIT_RADIX_BUTTERFLY_EXTERN(double, 128)
KELTO_SPLIT_RADIX_BUTTERFLY_EXTERN(float, 256)
KELTO_SPLIT_RADIX_BUTTERFLY_EXTERN(double, 256)
KELTO_SPLIT_RADIX_BUTTERFLY_EXTERN(float, 512)
KELTO_SPLIT_RADIX_BUTTERFLY_EXTERN(double, 512)
#undef KELTO_SPLIT_RADIX_BUTTERFLY_EXTERN

}  // namespace kelto
