// DCT-II of length N = 11d by one radix-11 step over an inner DCT-II of d
// (the frame is in mixed_radix_p.h).
#pragma once

#include <cstdint>

#include "executor.h"
#include "planner.h"
#include "type2/mixed_radix_p.h"

namespace kelto {

// cos and sin of multiples of pi/11 as the butterfly uses them (c4, c5 and s1
// are these exact values, a few units in the last place off the true ones).
template <class T>
struct Dct2OddRadixConstants<T, 11> {
    static constexpr const char* kNotDivisible = "Mixed radix 11 should not be called on sizes no divisible by 11";
    static constexpr const char* kInnerMismatch =
        "Invalid DCT was received, eleventh size is not multiple of full size";

    static constexpr T c1 = T(0.9594929736144974);
    static constexpr T c2 = T(0.8412535328311812);
    static constexpr T c3 = T(0.6548607339452851);
    static constexpr T c4 = T(0.4154150130018864);
    static constexpr T c5 = T(0.142314838273285);
    static constexpr T s1 = T(0.2817325568414297);
    static constexpr T s2 = T(0.5406408174555976);
    static constexpr T s3 = T(0.7557495743542583);
    static constexpr T s4 = T(0.9096319953545183);
    static constexpr T s5 = T(0.9898214418809327);

    // Row q-1: cos(2 pi q u / 11) for u = 1..5, the coefficients of the
    // rotated sums in output y[2qd + k].
    static constexpr T kCos[5][5] = {
        {c2, c4, -c5, -c3, -c1},
        {c4, -c3, -c1, -c5, c2},
        {-c5, -c1, c4, c2, -c3},
        {-c3, -c5, c2, -c1, c4},
        {-c1, c2, -c3, c4, -c5},
    };
    // Row q-1: sin((2q-1) pi u / 11) for u = 1..5, the coefficients of the
    // rotated differences in output y[2qd - k].
    static constexpr T kSin[5][5] = {
        {s1, s2, s3, s4, s5},
        {s3, s5, s2, -s1, -s4},
        {s5, s1, -s4, -s2, s3},
        {s4, -s3, -s1, s5, -s2},
        {s2, -s4, s5, -s3, s1},
    };
};

template <class T>
using Dct2MixedRadix11 = Dct2MixedRadixP<T, 11>;

extern template class Dct2MixedRadixP<float, 11>;
extern template class Dct2MixedRadixP<double, 11>;

// Stops with a panic when N is 0 or not divisible by 11, or when the inner
// length is not N/11; a table that cannot be allocated gives OutOfMemory(5(N/11 - 1)).
template <class T>
PlanResult<T> make_dct2_mixed_radix11(std::uint64_t n, ExecutorHandle<T> inner);

extern template PlanResult<float> make_dct2_mixed_radix11<float>(std::uint64_t, ExecutorHandle<float>);
extern template PlanResult<double> make_dct2_mixed_radix11<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
