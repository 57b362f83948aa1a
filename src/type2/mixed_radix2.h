// DCT-II of an even length n = 2h from a DCT-II and a DCT-IV of h. With the
// folded sums u[i] = x[i] + x[n-1-i] and differences v[i] = x[i] - x[n-1-i]
// (i < h), the even outputs are the DCT-II of u and the odd outputs the
// DCT-IV of v: y[2j] = DCT-II(u)[j], y[2j+1] = DCT-IV(v)[j]. Every output
// comes from one inner output, so the inner transforms' rounding errors do
// not accumulate across outputs, and the step costs two half-length
// transforms. The radix-6 step (type2/mixed_radix6.h) is this step over
// radix-3 steps of both kinds.
#pragma once

#include <cstdint>
#include <string>
#include <span>

#include "executor.h"
#include "planner.h"

namespace kelto {

template <class T>
class Dct2MixedRadix2 final : public BlockExecutor<T, Dct2MixedRadix2<T>> {
public:
    // `even` a DCT-II and `odd` a DCT-IV, both of length n/2.
    Dct2MixedRadix2(ExecutorHandle<T> even, ExecutorHandle<T> odd, std::uint64_t n);

    std::uint64_t length() const override { return n_; }
    // n + the larger inner scratch length; saturates.
    std::uint64_t scratch_length() const override { return scratch_length_; }
    std::string describe() const override { return describe_with(*this, even_, odd_); }

private:
    friend class BlockExecutor<T, Dct2MixedRadix2<T>>;

    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

    ExecutorHandle<T> even_;
    ExecutorHandle<T> odd_;
    std::uint64_t n_;
    std::uint64_t half_;
    std::uint64_t inner_scratch_;
    std::uint64_t scratch_length_;
};

// Stops with a panic unless n = 2 x the length of `even` and of `odd` (n > 0).
// On an AVX2/FMA processor it builds the vectorised twin.
template <class T>
PlanResult<T> make_dct2_mixed_radix2(std::uint64_t n, ExecutorHandle<T> even, ExecutorHandle<T> odd);

// The portable step whatever the processor, with the same checks.
template <class T>
PlanResult<T> make_portable_dct2_mixed_radix2(std::uint64_t n, ExecutorHandle<T> even, ExecutorHandle<T> odd);

// The scratch both twins ask for: n + max(even, odd), saturated.
std::uint64_t dct2_mixed_radix2_scratch(std::uint64_t n, std::uint64_t even_scratch, std::uint64_t odd_scratch);

extern template class Dct2MixedRadix2<float>;
extern template class Dct2MixedRadix2<double>;
extern template PlanResult<float> make_dct2_mixed_radix2<float>(std::uint64_t, ExecutorHandle<float>,
                                                                ExecutorHandle<float>);
extern template PlanResult<double> make_dct2_mixed_radix2<double>(std::uint64_t, ExecutorHandle<double>,
                                                                  ExecutorHandle<double>);
extern template PlanResult<float> make_portable_dct2_mixed_radix2<float>(std::uint64_t, ExecutorHandle<float>,
                                                                         ExecutorHandle<float>);
extern template PlanResult<double> make_portable_dct2_mixed_radix2<double>(std::uint64_t, ExecutorHandle<double>,
                                                                           ExecutorHandle<double>);

}  // namespace kelto
