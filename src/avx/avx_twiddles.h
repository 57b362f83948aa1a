// Twiddle tables of the AVX2/FMA executors: arrays of 256-bit vectors that
// group L consecutive indices (L = 4 for f64, 8 for f32), lane i holding the
// i-th index of its group, and 0.0 in the lanes of a last, partial group.
// Built once by an executor's constructor. Plain code: building a table runs
// no AVX instruction.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "avx/avx_store.h"

namespace kelto {

template <class T>
struct AvxStoreOf;
template <>
struct AvxStoreOf<double> {
    using type = AvxStoreD;
};
template <>
struct AvxStoreOf<float> {
    using type = AvxStoreF;
};

template <class T>
using AvxStore = typename AvxStoreOf<T>::type;

template <class T>
using AvxTable = std::vector<AvxStore<T>>;

// Radix p (odd, >= 3), n columns, length N = p n. Rows r = 0 .. (p-3)/2 use
// q_r = p - 1 - 2r; indices j = 1 .. n-1 in groups of L. Entry 2(g h + r) holds
// f(q_r j / (2N)) in lane j - gL - 1, entry 2(g h + r) + 1 holds f(q_r (n - j) / (2N)),
// with f = cos(pi x) or tan(pi x).
template <class T>
AvxTable<T> make_mixed_radix_cos_twiddles(std::uint64_t p, std::uint64_t n, std::uint64_t big_n);
template <class T>
AvxTable<T> make_mixed_radix_tan_twiddles(std::uint64_t p, std::uint64_t n, std::uint64_t big_n);

// k = 0 .. N/6 - 1 in groups of L; per group seven entries over
// t = pi (2k+1) / (2N): cos t, sqrt3 sin t, cos 2t, sqrt3 sin 2t, cos 3t,
// cos 5t, -sqrt3 sin 5t.
template <class T>
AvxTable<T> make_radix6_twiddles(std::uint64_t big_n);

// N a power of two >= 4; k = 0 .. N/4 - 1 in groups of L; per group the
// cosines, then the (positive) sines of pi (2k+1) / (2N).
template <class T>
AvxTable<T> make_split_radix_twiddles(std::uint64_t big_n);

// N a multiple of 3 below 256; k = 0 .. N/3 - 1 in groups of L; per group
// cos t, sqrt3 sin t, cos 2t, -sqrt3 sin 2t with t = pi (2k+1) / (2N).
template <class T>
AvxTable<T> make_radix3_twiddles(std::uint64_t big_n);

// The 32 values of make_butterfly25_twiddles as eight vectors: vector j holds
// values j, 4+j, 8+j, 12+j and vector 4+j values 16+j, 20+j, 24+j, 28+j, for
// j = 0 .. 3; f32 lanes 4 to 7 are zero.
template <class T>
std::array<AvxStore<T>, 8> pack_butterfly25_avx_twiddles();

// Lane l of a table entry (for tests and debugging; plain code).
double lane_of(const AvxStoreD& v, unsigned l);
float lane_of(const AvxStoreF& v, unsigned l);

}  // namespace kelto
