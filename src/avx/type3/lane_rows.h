// A partial group of blocks in lanes: blocks 0 .. r-1 (1 <= r <= L, each N
// values at its own address) in lanes 0 .. r-1, the last block repeated in
// the lanes past it. Lanes never mix, so each block gets the bits it gets
// alone; the repeated lanes only fill the registers and are never stored.
// No value outside the r blocks is read or written.
//
// Internal linkage; include only from AVX units.
#pragma once

#include <immintrin.h>

#include <cstddef>

#include "avx/lanes.h"
#include "avx/target.h"
#include "avx/type2/butterfly_frame.h"

namespace kelto {
namespace {

// row[l] for the L lanes: block min(l, r-1) of the run at src.
template <class T, std::size_t N>
KELTO_AVX2 inline void lane_rows(const T* src, std::size_t r, const T* (&row)[AvxLanes<T>::kCount]) {
    for (std::size_t l = 0; l < AvxLanes<T>::kCount; ++l) row[l] = src + (l < r ? l : r - 1) * N;
}

template <std::size_t N>
KELTO_AVX2 inline void load_rows(const double* const (&row)[4], F64x4 (&x)[N]) {
    static_assert(N % 4 == 0);
    for (std::size_t i = 0; i < N; i += 4) {
        __m256d a = _mm256_loadu_pd(row[0] + i);
        __m256d b = _mm256_loadu_pd(row[1] + i);
        __m256d c = _mm256_loadu_pd(row[2] + i);
        __m256d d = _mm256_loadu_pd(row[3] + i);
        transpose4(a, b, c, d);
        x[i] = a;
        x[i + 1] = b;
        x[i + 2] = c;
        x[i + 3] = d;
    }
}

// Lanes 0 .. r-1 of y to the blocks at dst.
template <std::size_t N>
KELTO_AVX2 inline void store_rows(const F64x4 (&y)[N], double* dst, std::size_t r) {
    static_assert(N % 4 == 0);
    for (std::size_t i = 0; i < N; i += 4) {
        __m256d v[4] = {y[i].v, y[i + 1].v, y[i + 2].v, y[i + 3].v};
        transpose4(v[0], v[1], v[2], v[3]);
        for (std::size_t l = 0; l < r; ++l) _mm256_storeu_pd(dst + l * N + i, v[l]);
    }
}

template <std::size_t N>
KELTO_AVX2 inline void load_rows(const float* const (&row)[8], F32x8 (&x)[N]) {
    static_assert(N % 8 == 0);
    for (std::size_t i = 0; i < N; i += 8) {
        __m256 v[8];
        for (std::size_t l = 0; l < 8; ++l) v[l] = _mm256_loadu_ps(row[l] + i);
        transpose8(v);
        for (std::size_t l = 0; l < 8; ++l) x[i + l] = v[l];
    }
}

template <std::size_t N>
KELTO_AVX2 inline void store_rows(const F32x8 (&y)[N], float* dst, std::size_t r) {
    static_assert(N % 8 == 0);
    for (std::size_t i = 0; i < N; i += 8) {
        __m256 v[8];
        for (std::size_t l = 0; l < 8; ++l) v[l] = y[i + l].v;
        transpose8(v);
        for (std::size_t l = 0; l < r; ++l) _mm256_storeu_ps(dst + l * N + i, v[l]);
    }
}

// The AVX butterfly walk with the rest in one more group: whole groups as in
// `AvxButterfly`, then the r = blocks mod L blocks left over as a partial
// group when they fill more than half the lanes, otherwise one at a time
// through the scalar form (for a few blocks that costs fewer instructions
// than a whole group). Every input of the partial group is read
// before the first output is written, so in may equal out.
template <class T, std::size_t N, class Kernel>
class AvxRowsButterfly : public AvxButterflyOps<T, N, AvxRowsButterfly<T, N, Kernel>> {
public:
    explicit AvxRowsButterfly(const Kernel& k) : k_(k) {}
    const Kernel& kernel() const { return k_; }

    KELTO_AVX2 void run(const T* in, T* out, std::size_t blocks) const {
        using V = typename AvxLanes<T>::Vec;
        run_groups<T, N>(k_, in, out, blocks);
        const std::size_t r = blocks % AvxLanes<T>::kCount;
        if (r > AvxLanes<T>::kCount / 2) {
            const T* row[AvxLanes<T>::kCount];
            lane_rows<T, N>(in, r, row);
            V x[N];
            V y[N];
            load_rows<N>(row, x);
            k_(x, y);
            store_rows<N>(y, out, r);
            return;
        }
        // Straight from the block, no copy: the kernels read every input
        // before they write an output, so in may equal out. (A copy was
        // compiled into wide loads, which wait for the single-value stores a
        // previous call has just made to the same block.)
        for (std::size_t b = r; b != 0; --b, in += N, out += N)
            k_(*reinterpret_cast<const T(*)[N]>(in), *reinterpret_cast<T(*)[N]>(out));
    }

private:
    Kernel k_;
};

}  // namespace
}  // namespace kelto
