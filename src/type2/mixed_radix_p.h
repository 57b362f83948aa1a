// The frame shared by the DCT-II radix-p steps of the larger odd primes
// (p = 11, 13): N = p d values taken with stride p (the middle sample, h = (p-1)/2
// symmetric sums and h signed differences) go through one DCT-II of d in a
// single call; a p-point butterfly recombines them after rotating pairs of
// inner outputs by tangent/cosine tables. Each radix supplies its constants.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "aligned_buffer.h"
#include "complex.h"
#include "executor.h"
#include "panic.h"
#include "planner.h"
#include "type2/odd_radix_frame.h"
#include "type2/odd_radix_split.h"
#include "type2/odd_radix_twiddles.h"

namespace kelto {

// Per radix, in T (specialised for each p):
//   kCos[q-1][u-1] = cos(2 pi q u / p), the coefficients of the rotated sums
//                    in outputs y[2qd +- k];
//   kSin[q-1][u-1] = sin((2q-1) pi u / p), those of the rotated differences
//                    in outputs y[(2q-1)d +- k];
// (q, u = 1..h), and the two stop texts kNotDivisible and kInnerMismatch.
template <class T, unsigned P>
struct Dct2OddRadixConstants;

template <class T, unsigned P>
class Dct2MixedRadixP final : public Dct2OddRadixFrame<T, Dct2MixedRadixP<T, P>, P> {
    static_assert(P % 2 == 1 && P >= 11);

public:
    static constexpr std::size_t kHalf = (P - 1) / 2;

    // Each table holds h(d-1) pairs: row k-1 (k = 1..d-1) has, for u = h .. 1,
    // (F(u pi k / N), F(u pi (d-k) / N)) with F = tan or cos.
    Dct2MixedRadixP(AlignedBuffer<Complex<T>> tan_twiddles, AlignedBuffer<Complex<T>> cos_twiddles,
                    ExecutorHandle<T> inner, std::uint64_t n)
        : Dct2OddRadixFrame<T, Dct2MixedRadixP<T, P>, P>(std::move(tan_twiddles), std::move(cos_twiddles),
                                                         std::move(inner), n) {}

    // Named after the radix, not the template.
    std::string describe() const override {
        return "Dct2MixedRadix" + std::to_string(P) + "(" + std::to_string(this->length_) + "; " +
               this->inner_->describe() + ")";
    }

private:
    friend class BlockExecutor<T, Dct2MixedRadixP<T, P>>;

    using C = Dct2OddRadixConstants<T, P>;

    // coef[0] v[0] + coef[1] v[1] + ..., summed from the left.
    static T dot(const T (&coef)[kHalf], const T (&v)[kHalf]) {
        T s = coef[0] * v[0];
        for (std::size_t u = 1; u < kHalf; ++u) s = s + coef[u] * v[u];
        return s;
    }

    // v[h-1] + ... + v[0] + mid, summed from the left.
    static T sum_down(const T (&v)[kHalf], T mid) {
        T s = v[kHalf - 1];
        for (std::size_t u = kHalf - 1; u-- > 0;) s = s + v[u];
        return s + mid;
    }

    Status transform_block(const T* x, T* y, std::span<T> scratch) const {
        const std::size_t d = this->inner_length_;

        // 1. Split by stride p; the block is only read here.
        split_odd_radix<T, P>(x, scratch.data(), d);

        // 2. The p inner transforms in one call (also for d = 1).
        if (auto r = this->run_inner(scratch); !r) return r;

        // Distance u = 1..h from the middle: sums V[h+1-u], differences V[p-u].
        const T* sums[kHalf];
        const T* difs[kHalf];
        for (std::size_t u = 1; u <= kHalf; ++u) {
            sums[u - 1] = scratch.data() + (kHalf + 1 - u) * d;
            difs[u - 1] = scratch.data() + (P - u) * d;
        }
        const T* mid = scratch.data();

        // 3. Outputs at the multiples of d.
        {
            T b[kHalf];
            T e[kHalf];
            for (std::size_t u = 0; u < kHalf; ++u) {
                b[u] = sums[u][0];
                e[u] = difs[u][0];
            }
            const T a = mid[0];
            y[0] = sum_down(b, a);
            for (std::size_t q = 1; q <= kHalf; ++q) {
                const T even = a + dot(C::kCos[q - 1], b);
                y[2 * q * d] = (q % 2 == 0) ? even : -even;
                const T odd = dot(C::kSin[q - 1], e);
                y[(2 * q - 1) * d] = (q % 2 == 1) ? odd : -odd;
            }
        }

        // 4-5. Rotations and the output chain of each inner index k.
        const Complex<T>* tt = this->tan_twiddles_.data();
        const Complex<T>* ct = this->cos_twiddles_.data();
        for (std::size_t k = 1; k < d; ++k) {
            const std::size_t dk = d - k;
            const Complex<T>* trow = tt + kHalf * (k - 1);
            const Complex<T>* crow = ct + kHalf * (k - 1);
            T p[kHalf];
            T q[kHalf];
            for (std::size_t u = 1; u <= kHalf; ++u) {
                // Row entries run u = h, ..., 1.
                const Complex<T> t = trow[kHalf - u];
                const Complex<T> c = crow[kHalf - u];
                const T bk = sums[u - 1][k];
                const T em = difs[u - 1][dk];
                p[u - 1] = (t.re * em + bk) * c.re;
                q[u - 1] = (t.im * bk + em) * c.im;
            }
            const T m = mid[k];
            T prev = sum_down(p, m);
            y[k] = prev;
            for (std::size_t j = 1; j <= kHalf; ++j) {
                const T two_sin = (j % 2 == 1) ? T(2) : T(-2);
                prev = two_sin * dot(C::kSin[j - 1], q) - prev;
                y[2 * j * d - k] = prev;
                const T two_cos = (j % 2 == 0) ? T(2) : T(-2);
                prev = two_cos * (m + dot(C::kCos[j - 1], p)) - prev;
                y[2 * j * d + k] = prev;
            }
        }
        return {};
    }
};

namespace dct2_radix_p {

// Stops with a panic when N is 0 or not divisible by p, or when the inner
// length is not N/p; a table that cannot be allocated gives OutOfMemory(h(N/p - 1)).
template <class T, unsigned P>
PlanResult<T> make(std::uint64_t n, ExecutorHandle<T> inner) {
    using C = Dct2OddRadixConstants<T, P>;
    if (n == 0 || n % P != 0) panic(C::kNotDivisible);
    const std::uint64_t d = n / P;
    // An inner length other than N/p would give wrong values without an error.
    assert_eq(inner->length(), d, C::kInnerMismatch);

    auto tables = make_odd_radix_twiddles<T, P>(n, d);
    if (!tables) return std::unexpected(tables.error());
    return std::make_shared<const Dct2MixedRadixP<T, P>>(std::move(tables->tan), std::move(tables->cos),
                                                        std::move(inner), n);
}

}  // namespace dct2_radix_p

}  // namespace kelto
