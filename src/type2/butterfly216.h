// DCT-II of length 216: one radix-6 step written out over the cached DCT-II
// of length 36, which transforms the six rows of the step in one call. The
// six rows live in a work area of 216 samples: the caller's scratch in
// `execute_with_scratch`, a local array in the other operations.
#pragma once

#include <array>
#include <string>
#include <cstdint>
#include <span>

#include "error.h"
#include "executor.h"

namespace kelto {

template <class T>
class Dct2Butterfly216 final : public DctExecutor<T> {
public:
    static constexpr std::size_t kLength = 216;

    // Rows n = 0..35 of (cos t, sqrt3 sin t, cos 2t, sqrt3 sin 2t, cos 3t,
    // cos 5t, -sqrt3 sin 5t), t = pi (2n+1) / 432, flattened. Stops with a
    // panic unless `inner` has length 36.
    Dct2Butterfly216(ExecutorHandle<T> inner, const std::array<T, 252>& twiddles);

    Status execute(std::span<T> buffer) const override;
    Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const override;
    Status execute_out_of_place(std::span<const T> input, std::span<T> output) const override;
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override;
    std::uint64_t length() const override { return kLength; }
    std::uint64_t scratch_length() const override { return kLength; }
    std::string describe() const override { return describe_with(*this, inner_); }

    // One block from `x` into `y` (which may be `x`) through the work area
    // `w` of 216 samples; nothing of `y` is written unless the inner call
    // succeeds.
    Status transform_block(const T* x, T* y, T* w) const;

private:
    ExecutorHandle<T> inner_;
    std::array<T, 252> twiddles_;
};

// The table of the step, computed in T from sincospi at k (2n+1) / 432 for
// k = 1, 2, 3, 5.
template <class T>
std::array<T, 252> make_butterfly216_twiddles();

// The butterfly over the given length-36 executor.
template <class T>
ExecutorHandle<T> make_dct2_butterfly216(ExecutorHandle<T> inner);

// The butterfly over the executor of the DCT-II cell of length 36, as the
// cell of length 216 builds it.
template <class T>
ExecutorHandle<T> make_dct2_butterfly216();

extern template class Dct2Butterfly216<float>;
extern template class Dct2Butterfly216<double>;
extern template std::array<float, 252> make_butterfly216_twiddles<float>();
extern template std::array<double, 252> make_butterfly216_twiddles<double>();
extern template ExecutorHandle<float> make_dct2_butterfly216<float>(ExecutorHandle<float>);
extern template ExecutorHandle<double> make_dct2_butterfly216<double>(ExecutorHandle<double>);
extern template ExecutorHandle<float> make_dct2_butterfly216<float>();
extern template ExecutorHandle<double> make_dct2_butterfly216<double>();

}  // namespace kelto
