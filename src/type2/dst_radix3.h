// DST-II of N = 3m over an inner DST-II of length m: each block is folded into
// three rows of m values with one table of complex twiddles, the inner DST-II
// runs on each row, and the three results are interleaved into the output
// with sums and differences.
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
class Dst2Radix3 final : public BlockExecutor<T, Dst2Radix3<T>> {
public:
    // `twiddles` holds 3m values laid out as `make_dst2_radix3` builds them.
    Dst2Radix3(ExecutorHandle<T> inner, AlignedBuffer<Complex<T>> twiddles, std::uint64_t length);

    std::uint64_t length() const override { return length_; }
    // 2N plus whatever the inner executor asks for now.
    std::uint64_t scratch_length() const override;
    std::string describe() const override { return describe_with(*this, inner_); }

    std::span<const Complex<T>> twiddles() const { return twiddles_.span(); }

private:
    friend class BlockExecutor<T, Dst2Radix3<T>>;

    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

    ExecutorHandle<T> inner_;
    AlignedBuffer<Complex<T>> twiddles_;
    std::uint64_t length_;
};

extern template class Dst2Radix3<float>;
extern template class Dst2Radix3<double>;

// `inner` a DST-II of length m >= 1 (taken over); builds N = 3m.
// `OutOfMemory(3m)` when the twiddle table cannot be allocated.
template <class T>
PlanResult<T> make_dst2_radix3(ExecutorHandle<T> inner);

}  // namespace kelto
