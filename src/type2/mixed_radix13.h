// DCT-II of length N = 13d by one radix-13 step over an inner DCT-II of d
// (the frame is in mixed_radix_p.h).
#pragma once

#include <cstdint>

#include "executor.h"
#include "planner.h"
#include "type2/mixed_radix_p.h"

namespace kelto {

// c4, c5 and s4 are these exact values, a few units in the last place off).
template <class T>
struct Dct2OddRadixConstants<T, 13> {
    static constexpr const char* kNotDivisible = "Mixed radix 13 should not be called on sizes no divisible by 13";
    static constexpr const char* kInnerMismatch =
        "Invalid DCT was received, thirteenth size is not multiple of full size";

    static constexpr T c1 = T(0.8854560256532099);
    static constexpr T c2 = T(0.5680647467311558);
    static constexpr T c3 = T(0.12053668025532298);
    static constexpr T c4 = T(-0.35460488704253573);
    static constexpr T c5 = T(-0.7485107481711012);
    static constexpr T c6 = T(-0.970941817426052);
    static constexpr T s1 = T(0.23931566428755777);
    static constexpr T s2 = T(0.46472317204376856);
    static constexpr T s3 = T(0.6631226582407952);
    static constexpr T s4 = T(0.8229838658936565);
    static constexpr T s5 = T(0.9350162426854148);
    static constexpr T s6 = T(0.992708874098054);

    // cos(2 pi u s/13): row u-1, column s-1.
    static constexpr T kCos[6][6] = {
        {c1, c2, c3, c4, c5, c6},
        {c2, c4, c6, c5, c3, c1},
        {c3, c6, c4, c1, c2, c5},
        {c4, c5, c1, c3, c6, c2},
        {c5, c3, c2, c6, c1, c4},
        {c6, c1, c5, c2, c4, c3},
    };
    // sin(pi (2u-1) s/13): row u-1, column s-1.
    static constexpr T kSin[6][6] = {
        {s1, s2, s3, s4, s5, s6},
        {s3, s6, s4, s1, -s2, -s5},
        {s5, s3, -s2, -s6, -s1, s4},
        {s6, -s1, -s5, s2, s4, -s3},
        {s4, -s5, s1, s3, -s6, s2},
        {s2, -s4, s6, -s5, s3, -s1},
    };
};

template <class T>
using Dct2MixedRadix13 = Dct2MixedRadixP<T, 13>;

extern template class Dct2MixedRadixP<float, 13>;
extern template class Dct2MixedRadixP<double, 13>;

// Stops with a panic when N is 0 or not divisible by 13, or when the inner
// length is not N/13; a table that cannot be allocated gives OutOfMemory(6(N/13 - 1)).
template <class T>
PlanResult<T> make_dct2_mixed_radix13(std::uint64_t n, ExecutorHandle<T> inner);

extern template PlanResult<float> make_dct2_mixed_radix13<float>(std::uint64_t, ExecutorHandle<float>);
extern template PlanResult<double> make_dct2_mixed_radix13<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
