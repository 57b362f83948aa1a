// DCT-II of length 243: one radix-3 step written out over the cached DCT-II
// of length 81, called once per sequence of the step.
#pragma once

#include <array>
#include <string>

#include "composite_butterfly.h"
#include "executor.h"

namespace kelto {

template <class T>
class Dct2Butterfly243 final : public CompositeButterflyExecutor<T, Dct2Butterfly243<T>, 243> {
public:
    // Rows n = 0..80 of (cos t, sqrt3 sin t, cos 2t, -sqrt3 sin 2t),
    // t = pi (2n+1) / 486, flattened. Stops with a panic unless `inner` has
    // length 81.
    Dct2Butterfly243(ExecutorHandle<T> inner, const std::array<T, 324>& twiddles);

    std::string describe() const override { return describe_with(*this, inner_); }

    Status transform_block(const T* x, T* y) const;

private:
    ExecutorHandle<T> inner_;
    std::array<T, 324> twiddles_;
};

// The table of the step, computed in T from sincospi at (2n+1)/486 and
// 2(2n+1)/486.
template <class T>
std::array<T, 324> make_butterfly243_twiddles();

// The butterfly over the given length-81 executor.
template <class T>
ExecutorHandle<T> make_dct2_butterfly243(ExecutorHandle<T> inner);

// The butterfly over the executor of the DCT-II cell of length 81, as the
// cell of length 243 builds it.
template <class T>
ExecutorHandle<T> make_dct2_butterfly243();

extern template class Dct2Butterfly243<float>;
extern template class Dct2Butterfly243<double>;
extern template std::array<float, 324> make_butterfly243_twiddles<float>();
extern template std::array<double, 324> make_butterfly243_twiddles<double>();
extern template ExecutorHandle<float> make_dct2_butterfly243<float>(ExecutorHandle<float>);
extern template ExecutorHandle<double> make_dct2_butterfly243<double>(ExecutorHandle<double>);
extern template ExecutorHandle<float> make_dct2_butterfly243<float>();
extern template ExecutorHandle<double> make_dct2_butterfly243<double>();

}  // namespace kelto
