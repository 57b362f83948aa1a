// The frame of the AVX2/FMA odd-radix DCT-II steps (radix p = 3, 5, 7, 9, 11,
// 13): N = p n values taken with stride p (the middle sample, h = (p-1)/2
// symmetric sums and h sign-alternated differences) go into p parts of the
// scratch, the inner DCT-II of n transforms the p parts in one call, and a
// p-point recombination over tangent/cosine rotations writes the outputs.
//
// The recombination runs over the columns j = 1 .. n-1 of one transform,
// L = 4 (f64) or 8 (f32) consecutive columns per vector, then one masked step
// for the columns that do not fill a vector; column 0 is scalar. A radix
// supplies a Step with
//
//     static constexpr std::size_t P;
//     // in: R_0[j], the h sums R_m[j], the h differences R_m[n - j] (lane l:
//     // column j + l); tan, cos: the 2h table entries of the columns' group.
//     // out: y[j], y[2n - j], y[2n + j], y[4n - j], y[4n + j], ...
//     template <class V> static void column(const V (&in)[P], const V* tan, const V* cos, V (&out)[P]);
//     // in: R_m[0]; out[m]: y[m n].
//     template <class T> static void column0(const T (&in)[P], T (&out)[P]);
//
// Internal linkage throughout: include only from AVX units.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <span>
#include <string>
#include <utility>

#include "avx/avx_twiddles.h"
#include "avx/block_executor.h"
#include "avx/lane_memory.h"
#include "avx/lanes.h"
#include "avx/type2/butterfly_frame.h"
#include "avx/target.h"
#include "checked.h"
#include "error.h"
#include "executor.h"
#include "panic.h"
#include "planner.h"

namespace kelto {
namespace {

// ---- The masked loads and stores of the column steps ----------------------
// (the full-width ones are those of avx/lane_memory.h)

// The lanes below r of a masked step: the load/store mask and the
// permutation that reverses those lanes (the others stay in place).
template <class T>
struct MrMask;

template <>
struct MrMask<double> {
    __m256i mask;
    __m256i reverse;
    // Built in registers: masks written to memory a lane at a time and read
    // back whole would wait for the narrow stores to drain.
    KELTO_AVX2 explicit MrMask(std::size_t r) {
        const __m256i rr = _mm256_set1_epi32(static_cast<int>(r));
        const __m256i lane = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);  // lane of each 32-bit half
        const __m256i low_high = _mm256_setr_epi32(0, 1, 0, 1, 0, 1, 0, 1);
        const __m256i active = _mm256_cmpgt_epi32(rr, lane);
        const __m256i mirrored = _mm256_sub_epi32(_mm256_sub_epi32(rr, _mm256_set1_epi32(1)), lane);
        const __m256i from = _mm256_blendv_epi8(lane, mirrored, active);
        mask = active;
        reverse = _mm256_add_epi32(_mm256_slli_epi32(from, 1), low_high);
    }
    KELTO_AVX2 F64x4 load(const double* p) const { return _mm256_maskload_pd(p, mask); }
    KELTO_AVX2 void store(double* p, F64x4 v) const { _mm256_maskstore_pd(p, mask, v.v); }
    KELTO_AVX2 F64x4 rev(F64x4 v) const {
        return _mm256_castps_pd(_mm256_permutevar8x32_ps(_mm256_castpd_ps(v.v), reverse));
    }
};

template <>
struct MrMask<float> {
    __m256i mask;
    __m256i reverse;
    KELTO_AVX2 explicit MrMask(std::size_t r) {
        const __m256i rr = _mm256_set1_epi32(static_cast<int>(r));
        const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i active = _mm256_cmpgt_epi32(rr, lane);
        const __m256i mirrored = _mm256_sub_epi32(_mm256_sub_epi32(rr, _mm256_set1_epi32(1)), lane);
        mask = active;
        reverse = _mm256_blendv_epi8(lane, mirrored, active);
    }
    KELTO_AVX2 F32x8 load(const float* p) const { return _mm256_maskload_ps(p, mask); }
    KELTO_AVX2 void store(float* p, F32x8 v) const { _mm256_maskstore_ps(p, mask, v.v); }
    KELTO_AVX2 F32x8 rev(F32x8 v) const { return _mm256_permutevar8x32_ps(v.v, reverse); }
};

// ---- Regrouping ------------------------------------------------------------

// Element p l of base for the L lanes l (every index inside the block).
// (The masked form with every lane on: the plain one starts from an
// undefined register, which GCC 12 warns about.)
KELTO_AVX2 inline F64x4 mr_gather(const double* base, __m128i idx) {
    return _mm256_mask_i32gather_pd(_mm256_setzero_pd(), base, idx, _mm256_castsi256_pd(_mm256_set1_epi64x(-1)), 8);
}
KELTO_AVX2 inline F32x8 mr_gather(const float* base, __m256i idx) {
    return _mm256_mask_i32gather_ps(_mm256_setzero_ps(), base, idx, _mm256_castsi256_ps(_mm256_set1_epi32(-1)), 4);
}

template <class T>
struct MrStride;
template <>
struct MrStride<double> {
    __m128i idx;
    F64x4 odd_signs;  // -0.0 in the lanes of odd i (i starts even)
    KELTO_AVX2 explicit MrStride(int p)
        : idx(_mm_setr_epi32(0, p, 2 * p, 3 * p)), odd_signs(_mm256_setr_pd(0.0, -0.0, 0.0, -0.0)) {}
};
template <>
struct MrStride<float> {
    __m256i idx;
    F32x8 odd_signs;
    KELTO_AVX2 explicit MrStride(int p)
        : idx(_mm256_setr_epi32(0, p, 2 * p, 3 * p, 4 * p, 5 * p, 6 * p, 7 * p)),
          odd_signs(_mm256_setr_ps(0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f)) {}
};

KELTO_AVX2 inline F64x4 mr_xor(F64x4 a, F64x4 b) { return _mm256_xor_pd(a.v, b.v); }
KELTO_AVX2 inline F32x8 mr_xor(F32x8 a, F32x8 b) { return _mm256_xor_ps(a.v, b.v); }

// Part 0 takes x[p i + h]; part 1 + a the sums x[p i + a] + x[p i + p-1-a],
// part 1 + h + a the differences x[p i + a] - x[p i + p-1-a], negated
// (sign bit flipped) for odd i. Every load is an element of the block.
template <class T, std::size_t P>
KELTO_AVX2 void mr_regroup(const T* x, T* s, std::size_t n) {
    using V = typename AvxLanes<T>::Vec;
    constexpr std::size_t L = AvxLanes<T>::kCount;
    constexpr std::size_t H = (P - 1) / 2;
    const MrStride<T> st(static_cast<int>(P));
    const std::size_t whole = n - n % L;

    if constexpr (P >= 7) {
        // L consecutive i are the L x P values from x + P i, regrouped as the
        // butterflies regroup a group of L blocks of length P: element a of
        // every i in one register, from whole-register loads instead of
        // 2h + 1 gathers (at p = 3 and 5 the gathers are as fast).
        for (std::size_t i = 0; i < whole; i += L) {
            V v[P];
            load_group<P>(x + P * i, v);
            storeu(s + i, v[H]);
            #pragma GCC unroll 8
            for (std::size_t a = 0; a < H; ++a) {
                storeu(s + (1 + a) * n + i, v[a] + v[P - 1 - a]);
                storeu(s + (1 + H + a) * n + i, mr_xor(v[a] - v[P - 1 - a], st.odd_signs));
            }
        }
    } else {
        for (std::size_t i = 0; i < whole; i += L) storeu(s + i, mr_gather(x + P * i + H, st.idx));
        for (std::size_t a = 0; a < H; ++a)
            for (std::size_t i = 0; i < whole; i += L) {
                const V u = mr_gather(x + P * i + a, st.idx);
                const V w = mr_gather(x + P * i + (P - 1 - a), st.idx);
                storeu(s + (1 + a) * n + i, u + w);
                storeu(s + (1 + H + a) * n + i, mr_xor(u - w, st.odd_signs));
            }
    }
    for (std::size_t i = whole; i < n; ++i) s[i] = x[P * i + H];

    for (std::size_t a = 0; a < H; ++a) {
        T* sums = s + (1 + a) * n;
        T* difs = s + (1 + H + a) * n;
        for (std::size_t i = whole; i < n; ++i) {
            const T u = x[P * i + a];
            const T w = x[P * i + (P - 1 - a)];
            const T d = u - w;
            sums[i] = u + w;
            difs[i] = (i % 2 == 1) ? -d : d;
        }
    }
}

// ---- The executor ----------------------------------------------------------

// State: tangent table, cosine table, inner DCT-II of n, its scratch length c,
// N and n. describe() prints the name of the final class deriving from it.
template <class T, class Step>
class AvxDct2OddRadix : public AvxBlockExecutor<T, AvxDct2OddRadix<T, Step>> {
public:
    static constexpr std::size_t P = Step::P;
    static constexpr std::size_t H = (P - 1) / 2;
    static constexpr std::size_t L = AvxLanes<T>::kCount;

    AvxDct2OddRadix(AvxTable<T> tan_table, AvxTable<T> cos_table, ExecutorHandle<T> inner, std::uint64_t inner_scratch,
                    std::uint64_t big_n)
        : tan_(std::move(tan_table)),
          cos_(std::move(cos_table)),
          inner_(std::move(inner)),
          inner_scratch_(inner_scratch),
          big_n_(big_n),
          n_(big_n / P),
          // Saturates: a requirement that cannot be expressed can never be met.
          scratch_(checked_add(big_n, inner_scratch).value_or(std::numeric_limits<std::uint64_t>::max())) {
        // The walk needs whole blocks, and the kernels read 2h entries per
        // group of columns from both tables.
        const std::size_t groups = n_ == 0 ? 0 : (n_ - 1 + L - 1) / L;
        if (big_n_ == 0 || big_n_ % P != 0 || tan_.size() != 2 * H * groups || cos_.size() != 2 * H * groups)
            panic("AVX mixed radix tables do not match the length");
    }

    std::uint64_t length() const final { return big_n_; }
    std::uint64_t scratch_length() const final { return scratch_; }
    std::string describe() const final { return describe_with(*this, inner_); }

private:
    using V = typename AvxLanes<T>::Vec;

    // One transform: x is only read before y is written, so x may equal y.
    friend class AvxBlockExecutor<T, AvxDct2OddRadix<T, Step>>;

    KELTO_AVX2 Status transform_block(const T* x, T* y, std::span<T> scratch) const {
        const std::size_t n = n_;
        T* s = scratch.data();
        mr_regroup<T, P>(x, s, n);

        // The p parts in one call; the inner executor gets exactly c values.
        if (auto r = inner_->execute_with_scratch(scratch.first(big_n_), scratch.subspan(big_n_, inner_scratch_)); !r)
            return r;

        const T* part[P];
        for (std::size_t m = 0; m < P; ++m) part[m] = s + m * n;

        {
            T in[P];
            T out[P];
            for (std::size_t m = 0; m < P; ++m) in[m] = part[m][0];
            Step::column0(in, out);
            for (std::size_t m = 0; m < P; ++m) y[m * n] = out[m];
        }

        std::size_t j = 1;
        std::size_t g = 0;
        for (; j + L - 1 <= n - 1; j += L, ++g) {
            V in[P];
            for (std::size_t m = 0; m <= H; ++m) in[m] = loadu(part[m] + j);
            // The L values ending at n - j, last first.
            for (std::size_t m = H + 1; m < P; ++m) in[m] = reversed(loadu(part[m] + (n - j - (L - 1))));
            V out[P];
            column(in, g, out);
            storeu(y + j, out[0]);
            for (std::size_t t = 0; t < H; ++t) {
                const std::size_t base = 2 * n * (t + 1);
                storeu(y + (base - j - (L - 1)), reversed(out[2 * t + 1]));
                storeu(y + (base + j), out[2 * t + 2]);
            }
        }
        if (j <= n - 1) {
            // r < L columns j .. n-1: only lanes below r are loaded and stored.
            // The differences at n - j - l are R_m[r - l]: the r values from
            // R_m[1] reversed within the r lanes; the mirrored outputs land on
            // base - n + 1 .. base - j the same way.
            const std::size_t r = n - j;
            const MrMask<T> mk(r);
            V in[P];
            for (std::size_t m = 0; m <= H; ++m) in[m] = mk.load(part[m] + j);
            for (std::size_t m = H + 1; m < P; ++m) in[m] = mk.rev(mk.load(part[m] + 1));
            V out[P];
            column(in, g, out);
            mk.store(y + j, out[0]);
            for (std::size_t t = 0; t < H; ++t) {
                const std::size_t base = 2 * n * (t + 1);
                mk.store(y + (base - n + 1), mk.rev(out[2 * t + 1]));
                mk.store(y + (base + j), out[2 * t + 2]);
            }
        }
        return {};
    }

    KELTO_AVX2 void column(const V (&in)[P], std::size_t g, V (&out)[P]) const {
        V tan[2 * H];
        V cos[2 * H];
        const auto* tg = tan_.data() + 2 * H * g;
        const auto* cg = cos_.data() + 2 * H * g;
        // One whole-register load per entry; the barrier keeps the compiler
        // from turning the loop into a copy of the tables in narrower pieces,
        // which the whole-register reads of the step would then wait on.
        #pragma GCC unroll 16
        for (std::size_t e = 0; e < 2 * H; ++e) {
            V t = load_entry(tg[e]);
            V c = load_entry(cg[e]);
            asm("" : "+x"(t.v), "+x"(c.v));
            tan[e] = t;
            cos[e] = c;
        }
        Step::column(in, tan, cos, out);
    }

    AvxTable<T> tan_;
    AvxTable<T> cos_;
    ExecutorHandle<T> inner_;
    std::uint64_t inner_scratch_;
    std::uint64_t big_n_;
    std::uint64_t n_;
    std::uint64_t scratch_;
};

// The construction every radix shares: N a positive multiple of p (checked
// by the caller), tangent table, then cosine table, then the inner scratch
// length; the inner length is taken to be N/p. A table too large to allocate
// is reported as OutOfMemory(h (n - 1)), the portable twins' pair count.
template <class Exec, class T>
PlanResult<T> mr_build(std::uint64_t big_n, ExecutorHandle<T> inner) {
    constexpr std::uint64_t p = Exec::P;
    const std::uint64_t n = big_n / p;
    const std::uint64_t pairs = n == 0 ? 0 : Exec::H * (n - 1);
    const auto out_of_memory = [&] { return PlanResult<T>(std::unexpected(DctError::out_of_memory(pairs))); };
    // The tables are vectors, whose failed allocation throws (and under a
    // sanitizer's allocator stops the process): try the size with a
    // non-throwing allocation first, so an impossible table is an error value.
    const std::uint64_t groups = n == 0 ? 0 : (n - 1 + Exec::L - 1) / Exec::L;
    const auto bytes = checked_mul(2 * Exec::H * sizeof(AvxStore<T>), groups);
    if (!bytes || *bytes > static_cast<std::uint64_t>(PTRDIFF_MAX)) return out_of_memory();
    if (*bytes != 0) {
        void* probe = ::operator new(static_cast<std::size_t>(*bytes), std::align_val_t{alignof(AvxStore<T>)},
                                     std::nothrow);
        if (probe == nullptr) return out_of_memory();
        ::operator delete(probe, std::align_val_t{alignof(AvxStore<T>)});
    }
    AvxTable<T> tan_table;
    AvxTable<T> cos_table;
    try {
        tan_table = make_mixed_radix_tan_twiddles<T>(p, n, big_n);
        cos_table = make_mixed_radix_cos_twiddles<T>(p, n, big_n);
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    } catch (const std::length_error&) {
        return out_of_memory();
    }
    const std::uint64_t c = inner->scratch_length();
    return std::make_shared<const Exec>(std::move(tan_table), std::move(cos_table), std::move(inner), c, big_n);
}

}  // namespace
}  // namespace kelto
