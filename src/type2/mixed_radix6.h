// DCT-II of length N = 6m from one DCT-II of m, run on eleven regrouped
// sequences at once, and a radix-6 butterfly with its sqrt(3) factors folded
// into the twiddle table. Six sequences give output 6j and the sums
// y[6j+r] + y[6j-r]; five more give the differences y[6j+r] - y[6j-r], so
// each output is a half-sum of two inner outputs. (Recovering the outputs
// from the sums alone, by a running subtraction, lets the inner transform's
// rounding errors grow with N.)
#pragma once

#include <cstdint>
#include <string>
#include <span>

#include "aligned_buffer.h"
#include "complex.h"
#include "executor.h"
#include "planner.h"

namespace kelto {

template <class T>
class Dct2MixedRadix6 final : public BlockExecutor<T, Dct2MixedRadix6<T>> {
public:
    // `twiddles` holds 4m values, four per inner index g, for t = pi (2g+1)/(2N):
    // (cos t, r3 sin t), (cos 2t, r3 sin 2t), (cos 3t, r3 sin 3t), (cos 5t, -r3 sin 5t).
    // `differences` holds nine values per g for the difference sequences:
    // (-1)^g (-2) x (sqrt(3)/2 cos t, sin t, sqrt(3)/2 cos 2t, sin 2t, sin 3t,
    // sqrt(3)/2 cos 4t, sin 4t, sqrt(3)/2 cos 5t, sin 5t).
    Dct2MixedRadix6(AlignedBuffer<Complex<T>> twiddles, AlignedBuffer<T> differences, ExecutorHandle<T> inner,
                    std::uint64_t n);

    std::uint64_t length() const override { return length_; }
    std::uint64_t scratch_length() const override { return scratch_length_; }
    std::string describe() const override { return describe_with(*this, inner_); }

private:
    friend class BlockExecutor<T, Dct2MixedRadix6<T>>;

    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

    AlignedBuffer<Complex<T>> twiddles_;
    AlignedBuffer<T> differences_;
    ExecutorHandle<T> inner_;
    std::uint64_t length_;
    std::uint64_t inner_scratch_length_;
    std::uint64_t inner_length_;
    std::uint64_t scratch_length_;
};

// Stops with a panic unless N = 6 x the inner length (N > 0); the tables give
// OutOfMemory(4 N/6) or OutOfMemory(9 N/6) when they cannot be allocated.
// On an AVX2/FMA processor it builds the vectorised twin, which runs the same
// scheme (its sum sequences use fused multiply-adds).
template <class T>
PlanResult<T> make_dct2_mixed_radix6(std::uint64_t n, ExecutorHandle<T> inner);

// The portable step whatever the processor, with the same checks and errors.
template <class T>
PlanResult<T> make_portable_dct2_mixed_radix6(std::uint64_t n, ExecutorHandle<T> inner);

// Writes the nine `differences` values of inner index g for N = n; the
// vectorised twin builds its table from them too.
void radix6_difference_factors(std::uint64_t n, std::uint64_t g, double* w);
void radix6_difference_factors(std::uint64_t n, std::uint64_t g, float* w);

extern template class Dct2MixedRadix6<float>;
extern template class Dct2MixedRadix6<double>;
extern template PlanResult<float> make_dct2_mixed_radix6<float>(std::uint64_t, ExecutorHandle<float>);
extern template PlanResult<double> make_dct2_mixed_radix6<double>(std::uint64_t, ExecutorHandle<double>);
extern template PlanResult<float> make_portable_dct2_mixed_radix6<float>(std::uint64_t, ExecutorHandle<float>);
extern template PlanResult<double> make_portable_dct2_mixed_radix6<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
