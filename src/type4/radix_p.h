// The frame shared by the radix-p DCT-IV executors (p = 3, 5, 7, 9, 11, 13,
// 17, 19): a block of N = p m values is regrouped into a middle block, q sum
// blocks and q alternating difference blocks, one inner DCT-IV of length m
// transforms all p blocks in one call, and each row i is rotated by the
// twiddles of the angles (q - r) pi (2i + 1)/(2N) and combined by the p-point
// combination whose constants each radix supplies.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

#include "aligned_buffer.h"
#include "avx/type4/dct4_twiddles.h"
#include "checked.h"
#include "complex.h"
#include "executor.h"
#include "panic.h"
#include "planner.h"
#include "twiddles.h"
#include "type4/inner_frame.h"

namespace kelto {

// cos(k pi/p) and sin(k pi/p) for k = 1 .. q as the radix's kernels hold them
// (64-bit literals; the 32-bit kernels use them rounded to float). Index 0 is
// unused. Each radix defines its own specialisation.
template <unsigned P>
struct Dct4RadixConstants;

template <class T, unsigned P>
class Dct4RadixP final : public Dct4InnerFrame<T, Dct4RadixP<T, P>> {
    static_assert(P % 2 == 1 && P >= 3);

public:
    static constexpr unsigned kQ = (P - 1) / 2;

    Dct4RadixP(AlignedBuffer<Complex<T>> twiddles, ExecutorHandle<T> inner, std::uint64_t len,
               std::uint64_t inner_scratch)
        : Dct4InnerFrame<T, Dct4RadixP<T, P>>(std::move(twiddles), std::move(inner), len, inner_scratch),
          m_(len / P) {
        // The row loop indexes the table and the blocks by m.
        if (len == 0 || len % P != 0 || this->twiddles_.size() != kQ * m_ || inner_scratch > UINT64_MAX - len)
            panic("DCT-IV radix-p tables do not match the length");
    }

private:
    friend class BlockExecutor<T, Dct4RadixP<T, P>>;

    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

    std::uint64_t m_;
};

namespace dct4_radix_p {

// Coefficient of A_r (cosine) or B_r (sine) in output group t: the table index
// k (0 when (2r+1)t is an odd multiple of p: cosine -1, sine 0) and the signs.
struct Coef {
    unsigned k;
    int cos_sign;
    int sin_sign;
};

constexpr Coef coef(unsigned p, unsigned q, unsigned t, unsigned r) {
    const unsigned a = ((2 * r + 1) * t) % (2 * p);
    if (a == p) return {0, -1, 0};
    if (a <= q) return {a, 1, 1};
    if (a < p) return {p - a, -1, 1};
    if (a <= p + q) return {a - p, -1, -1};
    return {2 * p - a, 1, -1};
}

template <class T, unsigned P>
inline T cos_k(unsigned k) {
    return static_cast<T>(Dct4RadixConstants<P>::kCos[k]);
}
template <class T, unsigned P>
inline T sin_k(unsigned k) {
    return static_cast<T>(Dct4RadixConstants<P>::kSin[k]);
}

// Twiddles of the radix: q per row, angles descending from q theta_i to
// theta_i. `OutOfMemory`(q m) when the table cannot be allocated.
template <class T, unsigned P>
DctResult<AlignedBuffer<Complex<T>>> make_twiddles(std::uint64_t n) {
    constexpr unsigned q = (P - 1) / 2;
    const std::uint64_t m = n / P;
    auto table = AlignedBuffer<Complex<T>>::zeroed(q * m);
    if (!table) return std::unexpected(table.error());
    Complex<T>* tw = table->data();
    for (std::uint64_t i = 0; i < m; ++i)
        for (unsigned r = 0; r < q; ++r) tw[i * q + r] = make_dct4_twiddle<T>(P, r, i, n);
    return table;
}

// The shared constructor body: checks the inner length (panicking with
// `message`, or with the bare lengths when it is null), builds the table and
// the executor.
template <class T, unsigned P>
PlanResult<T> make(std::uint64_t n, ExecutorHandle<T> inner, const char* message) {
    if (n == 0 || n % P != 0) panic("DCT-IV radix-p length must be a positive multiple of the radix");
    const std::uint64_t m = n / P;
    assert_eq(inner->length(), m, message ? message : "");
    auto twiddles = make_twiddles<T, P>(n);
    if (!twiddles) return std::unexpected(twiddles.error());
    const std::uint64_t inner_scratch = inner->scratch_length();
    if (!checked_add(n, inner_scratch)) return std::unexpected(DctError::size_overflow(n, inner_scratch));
    return std::make_shared<const Dct4RadixP<T, P>>(std::move(*twiddles), std::move(inner), n, inner_scratch);
}


// The vectorised twin: the same length check, then the split-form table and
// the radix's AVX2/FMA executor (`make_d` / `make_f` of avx/type4/factories.h).
// Only where `cpu_has_avx2_fma()` holds.
template <class T, unsigned P>
PlanResult<T> make_avx(std::uint64_t n, ExecutorHandle<T> inner, const char* message,
                       ExecutorHandle<double> (*make_d)(AvxTable<double>, ExecutorHandle<double>, std::uint64_t,
                                                        std::uint64_t),
                       ExecutorHandle<float> (*make_f)(AvxTable<float>, ExecutorHandle<float>, std::uint64_t,
                                                       std::uint64_t)) {
    if (n == 0 || n % P != 0) panic("DCT-IV radix-p length must be a positive multiple of the radix");
    const std::uint64_t m = n / P;
    assert_eq(inner->length(), m, message ? message : "");
    const std::uint64_t inner_scratch = inner->scratch_length();
    if (!checked_add(n, inner_scratch)) return std::unexpected(DctError::size_overflow(n, inner_scratch));
    auto table = make_avx_dct4_mixed_radix_twiddles<T>(P, m, n);
    if (!table) return std::unexpected(table.error());
    if constexpr (std::is_same_v<T, double>) return make_d(std::move(*table), std::move(inner), inner_scratch, n);
    else return make_f(std::move(*table), std::move(inner), inner_scratch, n);
}

}  // namespace dct4_radix_p

template <class T, unsigned P>
Status Dct4RadixP<T, P>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    constexpr unsigned q = kQ;
    const std::uint64_t m = m_;
    T* w = scratch.data();

    // Regroup: middle block, then each sum block and its difference block.
    for (std::uint64_t k = 0; k < m; ++k) w[k] = x[P * k + q];
    for (unsigned r = 0; r < q; ++r) {
        T* s = w + (1 + r) * m;
        T* d = w + (1 + q + r) * m;
        for (std::uint64_t k = 0; k < m; ++k) {
            const T lo = x[P * k + r];
            const T hi = x[P * k + P - 1 - r];
            s[k] = lo + hi;
            d[k] = (k & 1) == 0 ? lo - hi : -(lo - hi);
        }
    }

    // All p sub-transforms in one call.
    if (auto st = this->run_inner(scratch); !st) return st;

    const Complex<T>* tw = this->twiddles_.data();
    const T* mid = w;
    for (std::uint64_t i = 0; i < m; ++i) {
        T a[q];
        T b[q];
        for (unsigned r = 0; r < q; ++r) {
            const T s = w[(1 + r) * m + i];
            const T d = w[(1 + q + r) * m + (m - 1 - i)];
            const Complex<T> cd = tw[i * q + r];
            a[r] = (s * cd.re) + (d * cd.im);
            b[r] = (s * cd.im) - (d * cd.re);
        }
        const T mv = mid[i];

        // y[i] = ((A_1 + ... + A_{q-1}) + M) + A_0.
        if constexpr (q == 1) {
            y[i] = mv + a[0];
        } else {
            T sum = a[1];
            for (unsigned r = 2; r < q; ++r) sum = sum + a[r];
            y[i] = (sum + mv) + a[0];
        }

        for (unsigned t = 1; t <= q; ++t) {
            // r = 0 gives a = t <= q: always a positive constant.
            T e = a[0] * dct4_radix_p::cos_k<T, P>(t);
            T f = b[0] * dct4_radix_p::sin_k<T, P>(t);
            for (unsigned r = 1; r < q; ++r) {
                const dct4_radix_p::Coef c = dct4_radix_p::coef(P, q, t, r);
                if (c.k == 0) {
                    e = e - a[r];
                    continue;
                }
                const T pa = a[r] * dct4_radix_p::cos_k<T, P>(c.k);
                const T pb = b[r] * dct4_radix_p::sin_k<T, P>(c.k);
                e = c.cos_sign > 0 ? e + pa : e - pa;
                f = c.sin_sign > 0 ? f + pb : f - pb;
            }
            e = (t % 2 == 0) ? e + mv : e - mv;
            const std::uint64_t base = 2 * t * m;
            y[base + i] = e + f;
            y[base - 1 - i] = e - f;
        }
    }
    return {};
}

}  // namespace kelto
