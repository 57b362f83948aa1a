// DCT-III of length n = 3m: the block is folded into three length-m DCT-III
// inputs (one of them twiddled), the inner executor runs all three in one call,
// and a radix-3 butterfly with a correction for the halved first inputs
// interleaves the outputs.
#pragma once

#include <cstdint>
#include <string>
#include <span>

#include "aligned_buffer.h"
#include "complex.h"
#include "executor.h"
#include "planner.h"

namespace kelto {

// State, fixed at construction:
//   twiddles       m values (cos pi j / n, sin pi j / n), computed in f64
//   inner          the DCT-III executor of m
//   n, m, 2m       the lengths
//   inner_scratch  the inner scratch length, read once
// Scratch: [0, n) the three inner blocks, then the inner executor's scratch.
template <class T>
class Dct3MixedRadix3 final : public BlockExecutor<T, Dct3MixedRadix3<T>> {
public:
    // Takes ownership of `inner`. `SizeOverflow` when 3m cannot be counted,
    // `OutOfMemory(m)` for the twiddle table.
    static DctResult<Dct3MixedRadix3> create(ExecutorHandle<T> inner);

    Dct3MixedRadix3(Dct3MixedRadix3&&) noexcept = default;

    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return total_scratch_; }
    std::string describe() const override { return describe_with(*this, inner_); }

    // One block: reads x[0..n) completely before writing y[0..n).
    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

private:
    Dct3MixedRadix3() = default;

    AlignedBuffer<Complex<T>> twiddles_;
    ExecutorHandle<T> inner_;
    std::uint64_t n_ = 0;
    std::uint64_t third_ = 0;
    std::uint64_t two_thirds_ = 0;
    std::uint64_t inner_scratch_ = 0;
    std::uint64_t total_scratch_ = 0;
};

// The twiddle table of the DCT-III mixed radix p (p = 5, 7, 9): h = p/2 rows
// of m = n/p entries, entry e m + i = (cos t, sin t), t = pi i (p - 2e - 1) / (2n),
// computed in f64 and narrowed for f32. Empty when n < p; `SizeOverflow` when
// the entry count cannot be counted, `OutOfMemory(count)` when it cannot be
// allocated.
template <class T>
DctResult<AlignedBuffer<Complex<T>>> type3_twiddles(std::uint64_t p, std::uint64_t n);

extern template class Dct3MixedRadix3<float>;
extern template class Dct3MixedRadix3<double>;

// The mixed-radix-3 DCT-III over the DCT-III executor of n/3.
template <class T>
PlanResult<T> make_dct3_mixed_radix3(ExecutorHandle<T> inner);

extern template PlanResult<float> make_dct3_mixed_radix3<float>(ExecutorHandle<float>);
extern template PlanResult<double> make_dct3_mixed_radix3<double>(ExecutorHandle<double>);

}  // namespace kelto
