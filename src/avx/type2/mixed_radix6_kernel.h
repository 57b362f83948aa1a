// The radix-6 DCT-II step over 256-bit lanes, written once for both
// precisions; mixed_radix6d.cpp and mixed_radix6f.cpp name the two types.
//
// Each transform of N = 6n reads its six blocks of n values directly (blocks
// 0, 2, 4 forwards, 1, 3, 5 backwards) and, per index, forms the six sum
// sequences with one radix-6 butterfly and the five difference sequences in
// the portable step's grouping (plain products and sums, no fused
// operation), into eleven blocks of the scratch; one inner call transforms
// all eleven. Output 6j + r (r > 0) is the half-sum of the r-th sum sequence
// at j and the r-th difference sequence at n - j, so no output depends on
// another and the error does not grow with N. The indices that do not fill a
// whole vector go through a padded local copy (butterflies) or scalar code
// (outputs), so no load or store leaves the transform's block, the scratch
// or the tables.
//
// Internal linkage: include only from AVX units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <span>
#include <string>
#include <utility>

#include "avx/avx_twiddles.h"
#include "avx/lanes.h"
#include "avx/table_alloc.h"
#include "avx/target.h"
#include "avx/type2/lane_moves.h"
#include "checked.h"
#include "error.h"
#include "executor.h"
#include "panic.h"

namespace kelto {
namespace {

// One radix-6 butterfly per lane; t the seven table entries of the group.
template <class V, class Store>
KELTO_AVX2 inline void radix6_butterfly(V a0, V a1, V a2, V b0, V b1, V b2, const Store* t, V (&z)[6]) {
    const V t0 = load_entry(t[0]);
    const V t1 = load_entry(t[1]);
    const V t2 = load_entry(t[2]);
    const V t3 = load_entry(t[3]);
    const V t4 = load_entry(t[4]);
    const V t5 = load_entry(t[5]);
    const V t6 = load_entry(t[6]);
    const V two_a0 = a0 + a0;
    const V two_b2 = b2 + b2;
    const V k = (a1 - b1) + (b0 - a2);
    const V s = (b0 + a2) + (a1 + b1);
    const V p = (k + two_a0) - two_b2;
    const V q = (b0 - a2) - (a1 - b1);
    const V r = ((b0 + a2) - a1) - b1;
    const V tt = (two_a0 - s) + two_b2;
    const V d = (a0 - k) - b2;
    z[0] = (s + a0) + b2;
    z[1] = fmadd(p, t0, q * t1);
    z[2] = fmadd(tt, t2, r * t3);
    z[3] = (d + d) * t4;
    z[4] = fmadd(fmadd(tt, t2, -(r * t3)), t2 + t2, -tt);
    z[5] = fmadd(p, t5, q * t6);
}

// The five difference sequences per lane, from the same six inputs; w the
// nine difference-table entries of the group.
template <class V, class Store>
KELTO_AVX2 inline void radix6_differences(V a0, V a1, V a2, V b0, V b1, V b2, const Store* w, V (&d)[5]) {
    const V up = (a1 - b0) + (a2 - b1);
    const V down = (a1 - b0) - (a2 - b1);
    const V near = b0 + a1;
    const V far = b1 + a2;
    const V half = V(0.5);
    const V e1 = (a0 - b2) + (near - far) * half;
    const V e2 = (a0 + b2) - (near + far) * half;
    const V e3 = (a0 - b2) - (near - far);
    d[0] = load_entry(w[0]) * up + load_entry(w[1]) * e1;
    d[1] = load_entry(w[2]) * down + load_entry(w[3]) * e2;
    d[2] = load_entry(w[4]) * e3;
    d[3] = load_entry(w[6]) * e2 - load_entry(w[5]) * down;
    d[4] = load_entry(w[8]) * e1 - load_entry(w[7]) * up;
}

// Six vectors r[0..5] of L outputs each, lane l of r[k] going to y[6l + k]:
// the 6L values y[0 .. 6L) as six stores.
KELTO_AVX2 inline void store_interleaved6(double* y, const F64x4 (&r)[6]) {
    // Pairs (r0 r1), (r2 r3), (r4 r5) of lanes 0, 2 (lo) and 1, 3 (hi).
    const __m256d a_lo = _mm256_unpacklo_pd(r[0].v, r[1].v);
    const __m256d a_hi = _mm256_unpackhi_pd(r[0].v, r[1].v);
    const __m256d b_lo = _mm256_unpacklo_pd(r[2].v, r[3].v);
    const __m256d b_hi = _mm256_unpackhi_pd(r[2].v, r[3].v);
    const __m256d c_lo = _mm256_unpacklo_pd(r[4].v, r[5].v);
    const __m256d c_hi = _mm256_unpackhi_pd(r[4].v, r[5].v);
    _mm256_storeu_pd(y, _mm256_permute2f128_pd(a_lo, b_lo, 0x20));
    _mm256_storeu_pd(y + 4, _mm256_permute2f128_pd(c_lo, a_hi, 0x20));
    _mm256_storeu_pd(y + 8, _mm256_permute2f128_pd(b_hi, c_hi, 0x20));
    _mm256_storeu_pd(y + 12, _mm256_permute2f128_pd(a_lo, b_lo, 0x31));
    _mm256_storeu_pd(y + 16, _mm256_permute2f128_pd(c_lo, a_hi, 0x31));
    _mm256_storeu_pd(y + 20, _mm256_permute2f128_pd(b_hi, c_hi, 0x31));
}
KELTO_AVX2 inline void store_interleaved6(float* y, const F32x8 (&r)[6]) {
    // Pairs A = (r0 r1), B = (r2 r3), C = (r4 r5) moved as 64-bit units:
    // lo holds pairs 0 1 | 4 5, hi pairs 2 3 | 6 7.
    const __m256d a_lo = _mm256_castps_pd(_mm256_unpacklo_ps(r[0].v, r[1].v));
    const __m256d a_hi = _mm256_castps_pd(_mm256_unpackhi_ps(r[0].v, r[1].v));
    const __m256d b_lo = _mm256_castps_pd(_mm256_unpacklo_ps(r[2].v, r[3].v));
    const __m256d b_hi = _mm256_castps_pd(_mm256_unpackhi_ps(r[2].v, r[3].v));
    const __m256d c_lo = _mm256_castps_pd(_mm256_unpacklo_ps(r[4].v, r[5].v));
    const __m256d c_hi = _mm256_castps_pd(_mm256_unpackhi_ps(r[4].v, r[5].v));
    // [A0 B0 | A4 B4], [C0 A1 | C4 A5], [B1 C1 | B5 C5] and the same for 2, 3 | 6, 7.
    const __m256d ab0 = _mm256_unpacklo_pd(a_lo, b_lo);
    const __m256d ca0 = _mm256_shuffle_pd(c_lo, a_lo, 0xA);
    const __m256d bc0 = _mm256_unpackhi_pd(b_lo, c_lo);
    const __m256d ab1 = _mm256_unpacklo_pd(a_hi, b_hi);
    const __m256d ca1 = _mm256_shuffle_pd(c_hi, a_hi, 0xA);
    const __m256d bc1 = _mm256_unpackhi_pd(b_hi, c_hi);
    _mm256_storeu_ps(y, _mm256_castpd_ps(_mm256_permute2f128_pd(ab0, ca0, 0x20)));
    _mm256_storeu_ps(y + 8, _mm256_castpd_ps(_mm256_permute2f128_pd(bc0, ab1, 0x20)));
    _mm256_storeu_ps(y + 16, _mm256_castpd_ps(_mm256_permute2f128_pd(ca1, bc1, 0x20)));
    _mm256_storeu_ps(y + 24, _mm256_castpd_ps(_mm256_permute2f128_pd(ab0, ca0, 0x31)));
    _mm256_storeu_ps(y + 32, _mm256_castpd_ps(_mm256_permute2f128_pd(bc0, ab1, 0x31)));
    _mm256_storeu_ps(y + 40, _mm256_castpd_ps(_mm256_permute2f128_pd(ca1, bc1, 0x31)));
}

// The two tables for length n: seven entries per group of L indices for the
// sums, nine for the differences. The portable twin's counts (4 n/6, then
// 9 n/6) when one cannot be allocated.
template <class T>
struct Radix6Tables {
    AvxTable<T> sums;
    AvxTable<T> differences;
};

template <class T>
DctResult<Radix6Tables<T>> build_radix6_tables(std::uint64_t n) {
    constexpr std::uint64_t L = AvxLanes<T>::kCount;
    const std::uint64_t m = n / 6;
    const std::uint64_t groups = m / L + (m % L != 0);
    auto sums = try_avx_table<T>(7 * groups, 4 * m, [n] { return make_radix6_twiddles<T>(n); });
    if (!sums) return std::unexpected(sums.error());
    const auto entries = checked_mul(m, 9);
    if (!entries) return std::unexpected(DctError::out_of_memory(m));
    auto differences =
        try_avx_table<T>(9 * groups, *entries, [n] { return make_radix6_difference_twiddles<T>(n); });
    if (!differences) return std::unexpected(differences.error());
    return Radix6Tables<T>{std::move(*sums), std::move(*differences)};
}

template <class T>
class Radix6Dct : public DctExecutor<T> {
public:
    Radix6Dct(Radix6Tables<T> tables, std::uint64_t n, ExecutorHandle<T> inner)
        : table_(std::move(tables.sums)),
          differences_(std::move(tables.differences)),
          inner_(std::move(inner)),
          inner_scratch_(inner_->scratch_length()),
          n_(n) {
        // Eleven sequences of N/6, then the inner scratch; saturates: a
        // requirement that cannot be expressed can never be met.
        const auto work = checked_mul(inner_->length(), 11);
        scratch_length_ = work ? checked_add(*work, inner_scratch_).value_or(std::numeric_limits<std::uint64_t>::max())
                               : std::numeric_limits<std::uint64_t>::max();
    }

    KELTO_AVX2 Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const final {
        if (auto ok = check_in_place(buffer.size(), n_, scratch.size(), scratch_length()); !ok) return ok;
        for (std::size_t off = 0; off < buffer.size(); off += n_)
            if (auto r = block(buffer.data() + off, buffer.data() + off, scratch); !r) return r;
        return {};
    }
    KELTO_AVX2 Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                                        std::span<T> scratch) const final {
        if (auto ok = check_out_of_place(input.size(), output.size(), n_, scratch.size(), scratch_length()); !ok)
            return ok;
        for (std::size_t off = 0; off < input.size(); off += n_)
            if (auto r = block(input.data() + off, output.data() + off, scratch); !r) return r;
        return {};
    }
    std::uint64_t length() const final { return n_; }
    std::uint64_t scratch_length() const final { return scratch_length_; }
    std::string describe() const final { return describe_with(*this, inner_); }

private:
    // One transform; x is read completely before y is written, so x may equal y.
    KELTO_AVX2 Status block(const T* x, T* y, std::span<T> scratch) const {
        using V = typename AvxLanes<T>::Vec;
        constexpr std::size_t L = AvxLanes<T>::kCount;
        const std::size_t big_n = n_;
        const std::size_t n = inner_->length();
        if (n == 0) panic("index out of bounds: the radix-6 inner length is zero");
        if (6 * n > big_n || scratch.size() < 11 * n + inner_scratch_)
            panic("internal stop: split point beyond the end of the buffer");
        T* z = scratch.data();
        const AvxStore<T>* tw = table_.data();
        const AvxStore<T>* dw = differences_.data();

        // 1. Blocks 0 .. 5 of the scratch: the sums; 6 .. 10: the differences.
        std::size_t j = 0;
        for (; j + L <= n; j += L, tw += 7, dw += 9) {
            const V a0 = loadu(x + j);
            const V a1 = loadu(x + 2 * n + j);
            const V a2 = loadu(x + 4 * n + j);
            const V b0 = load_reversed(x + 2 * n - L - j);
            const V b1 = load_reversed(x + 4 * n - L - j);
            const V b2 = load_reversed(x + 6 * n - L - j);
            V out[6];
            radix6_butterfly(a0, a1, a2, b0, b1, b2, tw, out);
            for (std::size_t m = 0; m < 6; ++m) storeu(z + m * n + j, out[m]);
            V dif[5];
            radix6_differences(a0, a1, a2, b0, b1, b2, dw, dif);
            for (std::size_t m = 0; m < 5; ++m) storeu(z + (6 + m) * n + j, dif[m]);
        }
        if (const std::size_t rest = n - j; rest != 0) {
            // The last indices through a zero-padded copy: lane l of block m
            // holds the value for index j + l, lanes from `rest` on are zero.
            alignas(32) T in[6][L] = {};
            for (std::size_t l = 0; l < rest; ++l) {
                in[0][l] = x[j + l];
                in[1][l] = x[2 * n + j + l];
                in[2][l] = x[4 * n + j + l];
                in[3][l] = x[2 * n - 1 - j - l];
                in[4][l] = x[4 * n - 1 - j - l];
                in[5][l] = x[6 * n - 1 - j - l];
            }
            const V a0 = loadu(in[0]), a1 = loadu(in[1]), a2 = loadu(in[2]);
            const V b0 = loadu(in[3]), b1 = loadu(in[4]), b2 = loadu(in[5]);
            V sums[6];
            V dif[5];
            radix6_butterfly(a0, a1, a2, b0, b1, b2, tw, sums);
            radix6_differences(a0, a1, a2, b0, b1, b2, dw, dif);
            alignas(32) T res[L];
            for (std::size_t m = 0; m < 11; ++m) {
                storeu(res, m < 6 ? sums[m] : dif[m - 6]);
                for (std::size_t l = 0; l < rest; ++l) z[m * n + j + l] = res[l];
            }
        }

        // 2. Eleven inner transforms in one call; a DCT-II of length 1 is the identity.
        if (n > 1) {
            if (auto r = inner_->execute_with_scratch(std::span<T>(z, 11 * n),
                                                      scratch.subspan(11 * n, inner_scratch_));
                !r)
                return r;
        }

        // 3. Outputs: group 0 halved, then half-sums of sums at i and
        // differences at n - i (read backwards), six outputs per index.
        const T* u[6] = {z, z + n, z + 2 * n, z + 3 * n, z + 4 * n, z + 5 * n};
        const T* v[6] = {nullptr, z + 6 * n, z + 7 * n, z + 8 * n, z + 9 * n, z + 10 * n};
        y[0] = u[0][0];
        for (std::size_t m = 1; m < 6; ++m) y[m] = u[m][0] * T(0.5);
        std::size_t i = 1;
        const V half = V(T(0.5));
        for (; i + L <= n; i += L) {
            V r[6];
            r[0] = loadu(u[0] + i);
            for (std::size_t m = 1; m < 6; ++m)
                r[m] = (loadu(u[m] + i) + load_reversed(v[m] + (n - i - (L - 1)))) * half;
            store_interleaved6(y + 6 * i, r);
        }
        for (; i < n; ++i) {
            y[6 * i] = u[0][i];
            for (std::size_t m = 1; m < 6; ++m) y[6 * i + m] = (u[m][i] + v[m][n - i]) * T(0.5);
        }
        return {};
    }

    AvxTable<T> table_;
    AvxTable<T> differences_;
    ExecutorHandle<T> inner_;
    std::uint64_t inner_scratch_;
    std::uint64_t n_;
    std::uint64_t scratch_length_;
};

}  // namespace
}  // namespace kelto
