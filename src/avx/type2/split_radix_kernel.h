// The split-radix DCT-II and DST-II over 256-bit lanes, written once for both
// precisions; split_radixd.cpp and split_radixf.cpp name the two types.
//
// A block of N values is folded and rotated into the work area at the front of
// the scratch (N/2 sums, then two rotated difference sequences of N/4), the
// sums go through the DCT-II of N/2 and the two sequences through the DCT-II
// of N/4 in one call, and the results are interleaved into the output. N/4 is
// a multiple of the lane count L, so every loop runs whole vectors and no load
// leaves the block, the work area or the table.
//
// Internal linkage: include only from AVX units.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <span>
#include <string>
#include <utility>

#include "avx/avx_twiddles.h"
#include "avx/table_alloc.h"
#include "avx/lanes.h"
#include "avx/target.h"
#include "avx/type2/lane_moves.h"
#include "checked.h"
#include "error.h"
#include "executor.h"
#include "panic.h"

namespace kelto {
namespace {

template <class T>
struct SplitRadixState {
    AvxTable<T> table;  // per group of L indices k: cos, then sin of pi (2k+1) / (2N)
    ExecutorHandle<T> half;
    ExecutorHandle<T> quarter;
    std::uint64_t n = 0;
    std::uint64_t total_scratch = 0;  // N + max(half scratch, quarter scratch)
    std::uint64_t half_scratch = 0;
    std::uint64_t quarter_scratch = 0;
};

template <class T>
DctResult<SplitRadixState<T>> build_split_radix_state(std::uint64_t n, ExecutorHandle<T> half,
                                                      ExecutorHandle<T> quarter) {
    constexpr const char* kMismatch = "Invalid DCT was received, quarter size is not multiple of half";
    const auto twice_quarter = checked_mul(quarter->length(), 2);
    if (!twice_quarter) panic(kMismatch);
    assert_eq(half->length(), *twice_quarter, kMismatch);
    // The kernel runs whole vectors over N/4 indices.
    if (n == 0 || n % (4 * AvxLanes<T>::kCount) != 0)
        panic("vectorised split radix asked for a length it cannot run");
    SplitRadixState<T> s;
    // Two vectors (cosines, sines) per group of N/4 indices.
    auto table = try_avx_table<T>(2 * ((n / 4) / AvxLanes<T>::kCount), n / 4,
                                  [n] { return make_split_radix_twiddles<T>(n); });
    if (!table) return std::unexpected(table.error());
    s.table = std::move(*table);
    s.half_scratch = half->scratch_length();
    s.quarter_scratch = quarter->scratch_length();
    s.half = std::move(half);
    s.quarter = std::move(quarter);
    s.n = n;
    // Saturating: a requirement that cannot be expressed can never be met.
    s.total_scratch = checked_add(n, std::max(s.half_scratch, s.quarter_scratch))
                          .value_or(std::numeric_limits<std::uint64_t>::max());
    return s;
}

// One block: reads x completely (into the work area) before writing y, so x
// may equal y. An inner error leaves y untouched.
template <class T>
KELTO_AVX2 Status split_radix_block(const SplitRadixState<T>& st, const T* x, T* y, std::span<T> scratch) {
    using V = typename AvxLanes<T>::Vec;
    constexpr std::size_t L = AvxLanes<T>::kCount;
    const std::size_t n = st.n;
    const std::size_t h = n / 2;
    const std::size_t q = n / 4;
    if (scratch.size() < st.total_scratch) panic("internal stop: split point beyond the end of the buffer");
    T* w = scratch.data();
    const std::span<T> inner = scratch.subspan(n);
    const V odd = sign_mask(T(), true);
    const V even = sign_mask(T(), false);

    // Fold and rotate, L indices k at a time; mirrored operands and results
    // are reversed in the register.
    for (std::size_t k = 0, g = 0; k < q; k += L, ++g) {
        const V c = load_entry(st.table[2 * g]);
        const V s = load_entry(st.table[2 * g + 1]);
        const V x0 = loadu(x + k);
        const V x1 = load_reversed(x + n - L - k);
        const V x2 = load_reversed(x + h - L - k);
        const V x3 = loadu(x + h + k);
        storeu(w + k, x0 + x1);
        store_reversed(w + h - L - k, x2 + x3);
        const V a = x0 - x1;
        const V b = x2 - x3;
        storeu(w + h + k, fmadd(c, a, s * b));
        store_reversed(w + n - L - k, flip_signs(fmadd(c, b, -(s * a)), odd));
    }

    if (auto r = st.half->execute_with_scratch(std::span<T>(w, h), inner.first(st.half_scratch)); !r) return r;
    if (auto r = st.quarter->execute_with_scratch(std::span<T>(w + h, n - h), inner.first(st.quarter_scratch)); !r)
        return r;

    // Recombine: additions, subtractions and sign flips only.
    const T* e = w;
    const T* r1 = w + h;
    const T* r2 = w + h + q;
    y[0] = e[0];
    y[1] = r1[0];
    y[2] = e[1];
    for (std::size_t i = 1; i < L; ++i) {
        const T d = ((q + i) % 2 == 0) ? -r2[q - i] : r2[q - i];
        y[4 * i - 1] = r1[i] + d;
        y[4 * i] = e[2 * i];
        y[4 * i + 1] = r1[i] - d;
        y[4 * i + 2] = e[2 * i + 1];
    }
    // From i = L on, L values of i per step: q and i are even at a group's
    // start, so q + i is even in the even lanes.
    for (std::size_t i = L; i < q; i += L) {
        const V a = loadu(r1 + i);
        const V d = flip_signs(load_reversed(r2 + q - i - L + 1), even);
        V p0, p1, o0, o1, o2, o3;
        interleave(a + d, a - d, p0, p1);
        interleave(p0, loadu(e + 2 * i), o0, o1);
        interleave(p1, loadu(e + 2 * i + L), o2, o3);
        T* out = y + 4 * i - 1;
        storeu(out, o0);
        storeu(out + L, o1);
        storeu(out + 2 * L, o2);
        storeu(out + 3 * L, o3);
    }
    y[n - 1] = -r2[0];
    return {};
}

// Negates the odd-indexed values of a block of N (a multiple of 2L).
template <class T>
KELTO_AVX2 void negate_odd(const T* x, T* y, std::size_t n) {
    using V = typename AvxLanes<T>::Vec;
    constexpr std::size_t L = AvxLanes<T>::kCount;
    const V odd = sign_mask(T(), true);
    for (std::size_t i = 0; i < n; i += L) storeu(y + i, flip_signs(loadu(x + i), odd));
}

// Reverses a block of N (a multiple of 2L) in place.
template <class T>
KELTO_AVX2 void reverse_block(T* b, std::size_t n) {
    using V = typename AvxLanes<T>::Vec;
    constexpr std::size_t L = AvxLanes<T>::kCount;
    for (std::size_t i = 0; i < n / 2; i += L) {
        const V lo = loadu(b + i);
        const V hi = loadu(b + n - L - i);
        storeu(b + i, reversed(hi));
        storeu(b + n - L - i, reversed(lo));
    }
}

// The DCT-II executor over the state; `Name` is the final type.
template <class T>
class SplitRadixDct : public DctExecutor<T> {
public:
    explicit SplitRadixDct(SplitRadixState<T> st) : st_(std::move(st)) {}

    KELTO_AVX2 Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const final {
        const std::uint64_t n = st_.n;
        if (auto ok = check_in_place(buffer.size(), n, scratch.size(), st_.total_scratch); !ok) return ok;
        for (std::size_t off = 0; off < buffer.size(); off += n)
            if (auto r = split_radix_block(st_, buffer.data() + off, buffer.data() + off, scratch); !r) return r;
        return {};
    }
    KELTO_AVX2 Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                                        std::span<T> scratch) const final {
        const std::uint64_t n = st_.n;
        if (auto ok = check_out_of_place(input.size(), output.size(), n, scratch.size(), st_.total_scratch); !ok)
            return ok;
        for (std::size_t off = 0; off < input.size(); off += n)
            if (auto r = split_radix_block(st_, input.data() + off, output.data() + off, scratch); !r) return r;
        return {};
    }
    std::uint64_t length() const final { return st_.n; }
    std::uint64_t scratch_length() const final { return st_.total_scratch; }
    std::string describe() const final { return describe_with(*this, st_.half, st_.quarter); }

private:
    SplitRadixState<T> st_;
};

// The DST-II: odd-indexed inputs negated, the DCT-II in place, the block
// reversed.
template <class T>
class SplitRadixDst : public DctExecutor<T> {
public:
    SplitRadixDst(SplitRadixState<T> st, std::uint64_t n) : st_(std::move(st)), n_(n) {
        if (n_ != st_.n) panic("DST-II split radix over a DCT-II of another length");
    }

    KELTO_AVX2 Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const final {
        const std::size_t n = n_;
        if (auto ok = check_in_place(buffer.size(), n, scratch.size(), st_.total_scratch); !ok) return ok;
        for (std::size_t off = 0; off < buffer.size(); off += n) {
            T* b = buffer.data() + off;
            negate_odd(b, b, n);
            if (auto r = split_radix_block(st_, b, b, scratch); !r) {
                // The DCT-II leaves the block alone on failure: flipping the
                // signs back hands the caller this block's input unchanged.
                negate_odd(b, b, n);
                return r;
            }
            reverse_block(b, n);
        }
        return {};
    }
    KELTO_AVX2 Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                                        std::span<T> scratch) const final {
        const std::size_t n = n_;
        if (auto ok = check_out_of_place(input.size(), output.size(), n, scratch.size(), st_.total_scratch); !ok)
            return ok;
        for (std::size_t off = 0; off < input.size(); off += n) {
            T* b = output.data() + off;
            negate_odd(input.data() + off, b, n);
            if (auto r = split_radix_block(st_, b, b, scratch); !r) return r;
            reverse_block(b, n);
        }
        return {};
    }
    std::uint64_t length() const final { return n_; }
    std::uint64_t scratch_length() const final { return st_.total_scratch; }
    std::string describe() const final { return describe_with(*this, st_.half, st_.quarter); }

private:
    SplitRadixState<T> st_;
    std::uint64_t n_;
};

}  // namespace
}  // namespace kelto
