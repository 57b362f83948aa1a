// The split-radix DCT-II and DST-II over 256-bit lanes, written once for both
// precisions; split_radixd.cpp and split_radixf.cpp name the two types.
//
// A block of N values (N divisible by 4) is folded and rotated into the work
// area at the front of the scratch (N/2 sums, then two rotated difference
// sequences of N/4), the sums go through the DCT-II of N/2 and the two
// sequences through the DCT-II of N/4 in one call, and the results are
// interleaved into the output. The loops run whole vectors of L indices; the
// indices left over when L does not divide N/4 take one masked step (fold) or
// scalar steps (recombine, sign flips, reversal) with the same operations,
// so no access leaves the block, the work area or the table.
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
    if (n == 0 || n % 4 != 0) panic("vectorised split radix asked for a length it cannot run");
    SplitRadixState<T> s;
    // Two vectors (cosines, sines) per group of L of the N/4 indices, the
    // last group possibly partial.
    constexpr std::uint64_t L = AvxLanes<T>::kCount;
    auto table = try_avx_table<T>(2 * ((n / 4 + L - 1) / L), n / 4,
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

// The fold and rotation of L indices k, one per lane: x0 = x[k], x1 =
// x[N-1-k], x2 = x[N/2-1-k], x3 = x[N/2+k] (the mirrored operands already
// reversed into index order of k). Gives w[k], w[N/2-1-k], w[N/2+k] and
// w[N-1-k] in the same order, the last with its sign flipped where `odd`
// has -0.0 (odd k).
template <class V>
struct FoldedLanes {
    V sum_front, sum_back, rot_front, rot_back;
};
template <class V>
KELTO_AVX2 inline FoldedLanes<V> fold_rotate(V c, V s, V x0, V x1, V x2, V x3, V odd) {
    const V a = x0 - x1;
    const V b = x2 - x3;
    return {x0 + x1, x2 + x3, fmadd(c, a, s * b), flip_signs(fmadd(c, b, -(s * a)), odd)};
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
    // Groups start at multiples of L, so lane parity is index parity.
    const V odd = sign_mask(T(), true);

    // Fold and rotate, L indices k at a time; mirrored operands and results
    // are reversed in the register.
    std::size_t k = 0, g = 0;
    for (; k + L <= q; k += L, ++g) {
        const auto f = fold_rotate(load_entry(st.table[2 * g]), load_entry(st.table[2 * g + 1]), loadu(x + k),
                                   load_reversed(x + n - L - k), load_reversed(x + h - L - k), loadu(x + h + k), odd);
        storeu(w + k, f.sum_front);
        store_reversed(w + h - L - k, f.sum_back);
        storeu(w + h + k, f.rot_front);
        store_reversed(w + n - L - k, f.rot_back);
    }
    // The last r < L indices k: their mirrored operands x[N-1-k] and
    // x[N/2-1-k] are the r values from 3Q and from Q, and their mirrored
    // results go to the r values from Q and from 3Q (Q = N/4).
    if (const std::size_t r = q - k; r != 0) {
        const auto f = fold_rotate(load_entry(st.table[2 * g]), load_entry(st.table[2 * g + 1]), load_first(x + k, r),
                                   reversed_first(load_first(x + 3 * q, r), r),
                                   reversed_first(load_first(x + q, r), r), load_first(x + h + k, r), odd);
        store_first(w + k, r, f.sum_front);
        store_first(w + q, r, reversed_first(f.sum_back, r));
        store_first(w + h + k, r, f.rot_front);
        store_first(w + 3 * q, r, reversed_first(f.rot_back, r));
    }

    if (auto r = st.half->execute_with_scratch(std::span<T>(w, h), inner.first(st.half_scratch)); !r) return r;
    if (auto r = st.quarter->execute_with_scratch(std::span<T>(w + h, n - h), inner.first(st.quarter_scratch)); !r)
        return r;

    // Recombine: additions, subtractions and sign flips only, so a scalar
    // step gives the values of the vector step.
    const T* e = w;
    const T* r1 = w + h;
    const T* r2 = w + h + q;
    const auto scalar_step = [&](std::size_t i) {
        const T d = ((q + i) % 2 == 0) ? -r2[q - i] : r2[q - i];
        y[4 * i - 1] = r1[i] + d;
        y[4 * i] = e[2 * i];
        y[4 * i + 1] = r1[i] - d;
        y[4 * i + 2] = e[2 * i + 1];
    };
    y[0] = e[0];
    y[1] = r1[0];
    y[2] = e[1];
    for (std::size_t i = 1; i < std::min(L, q); ++i) scalar_step(i);
    // From i = L on, L values of i per step. i is even at a group's start, so
    // q + i is even in the even lanes when q is even, in the odd ones when q
    // is odd.
    const V flip = sign_mask(T(), q % 2 == 1);
    std::size_t i = L;
    for (; i + L <= q; i += L) {
        const V a = loadu(r1 + i);
        const V d = flip_signs(load_reversed(r2 + q - i - L + 1), flip);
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
    for (; i < q; ++i) scalar_step(i);
    y[n - 1] = -r2[0];
    return {};
}

// Negates the odd-indexed values of a block of N (even).
template <class T>
KELTO_AVX2 void negate_odd(const T* x, T* y, std::size_t n) {
    constexpr std::size_t L = AvxLanes<T>::kCount;
    const auto odd = sign_mask(T(), true);
    std::size_t i = 0;
    for (; i + L <= n; i += L) storeu(y + i, flip_signs(loadu(x + i), odd));
    for (; i < n; ++i) y[i] = (i % 2 == 1) ? -x[i] : x[i];
}

// Reverses a block of N in place: whole vectors from both ends while they do
// not meet, the middle value by value.
template <class T>
KELTO_AVX2 void reverse_block(T* b, std::size_t n) {
    using V = typename AvxLanes<T>::Vec;
    constexpr std::size_t L = AvxLanes<T>::kCount;
    std::size_t i = 0;
    for (; 2 * (i + L) <= n; i += L) {
        const V lo = loadu(b + i);
        const V hi = loadu(b + n - L - i);
        storeu(b + i, reversed(hi));
        storeu(b + n - L - i, reversed(lo));
    }
    for (; i < n / 2; ++i) std::swap(b[i], b[n - 1 - i]);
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
