// The radix-6 DCT-II step over 256-bit lanes, written once for both
// precisions; mixed_radix6d.cpp and mixed_radix6f.cpp name the two types.
//
// Each transform of N = 6n reads its six blocks of n values directly (blocks
// 0, 2, 4 forwards, 1, 3, 5 backwards), runs one radix-6 butterfly per index
// into six blocks of the scratch, transforms them with one inner call and
// unfolds the results by a running subtraction. The indices that do not fill
// a whole vector go through a padded local copy, so no load or store leaves
// the transform's block or the scratch.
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

// The table for length n; the portable twin's count when it cannot be allocated.
template <class T>
DctResult<AvxTable<T>> build_radix6_table(std::uint64_t n) {
    try {
        return make_radix6_twiddles<T>(n);
    } catch (const std::bad_alloc&) {
        return std::unexpected(DctError::out_of_memory(4 * (n / 6)));
    } catch (const std::length_error&) {
        return std::unexpected(DctError::out_of_memory(4 * (n / 6)));
    }
}

template <class T>
class Radix6Dct : public DctExecutor<T> {
public:
    Radix6Dct(AvxTable<T> table, std::uint64_t n, ExecutorHandle<T> inner)
        : table_(std::move(table)),
          inner_(std::move(inner)),
          inner_scratch_(inner_->scratch_length()),
          n_(n) {}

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
    // Saturating: a requirement that cannot be expressed can never be met.
    std::uint64_t scratch_length() const final {
        return checked_add(n_, inner_scratch_).value_or(std::numeric_limits<std::uint64_t>::max());
    }
    std::string describe() const final { return describe_with(*this, inner_); }

private:
    // One transform; x is read completely before y is written, so x may equal y.
    KELTO_AVX2 Status block(const T* x, T* y, std::span<T> scratch) const {
        using V = typename AvxLanes<T>::Vec;
        constexpr std::size_t L = AvxLanes<T>::kCount;
        const std::size_t big_n = n_;
        const std::size_t n = inner_->length();
        if (n == 0) panic("index out of bounds: the radix-6 inner length is zero");
        if (6 * n > big_n || scratch.size() < big_n + inner_scratch_)
            panic("internal stop: split point beyond the end of the buffer");
        T* z = scratch.data();
        const AvxStore<T>* tw = table_.data();

        std::size_t j = 0;
        for (; j + L <= n; j += L, tw += 7) {
            V out[6];
            radix6_butterfly(loadu(x + j), loadu(x + 2 * n + j), loadu(x + 4 * n + j),
                             load_reversed(x + 2 * n - L - j), load_reversed(x + 4 * n - L - j),
                             load_reversed(x + 6 * n - L - j), tw, out);
            for (std::size_t m = 0; m < 6; ++m) storeu(z + m * n + j, out[m]);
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
            V out[6];
            radix6_butterfly(loadu(in[0]), loadu(in[1]), loadu(in[2]), loadu(in[3]), loadu(in[4]), loadu(in[5]), tw,
                             out);
            alignas(32) T res[L];
            for (std::size_t m = 0; m < 6; ++m) {
                storeu(res, out[m]);
                for (std::size_t l = 0; l < rest; ++l) z[m * n + j + l] = res[l];
            }
        }

        if (n > 1) {
            if (auto r = inner_->execute_with_scratch(std::span<T>(z, 6 * n), scratch.subspan(big_n, inner_scratch_));
                !r)
                return r;
        }

        y[0] = z[0];
        for (std::size_t m = 1; m < 6; ++m) y[m] = T(0.5) * z[m * n];
        for (std::size_t i = 1; i < n; ++i) {
            y[6 * i] = z[i];
            for (std::size_t m = 1; m < 6; ++m) y[6 * i + m] = z[m * n + i] - y[6 * i - m];
        }
        return {};
    }

    AvxTable<T> table_;
    ExecutorHandle<T> inner_;
    std::uint64_t inner_scratch_;
    std::uint64_t n_;
};

}  // namespace
}  // namespace kelto
