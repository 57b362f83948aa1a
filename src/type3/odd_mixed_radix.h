// The frame shared by the DCT-III mixed radix 5, 7 and 9: n = p m, a p-point
// pre-butterfly folds each block into p inner blocks (half of them twiddled),
// one inner DCT-III call transforms all p, and a post-butterfly interleaves the
// outputs, adding back the half of each inner block's first input.
//
// The p-point butterflies are tables of coefficients, each 0, +-1 or +- one of
// the radix's constants cos(k pi/p), sin(k pi/p); a 0 entry is a term that is
// not computed, and +-1 products are exact.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "aligned_buffer.h"
#include "checked.h"
#include "complex.h"
#include "cpu_features.h"
#include "executor.h"
#include "panic.h"
#include "planner.h"
#include "type3/mixed_radix3.h"
#include "avx/type3/butterflies.h"

namespace kelto {

// Coefficient codes: +-k (k = 1..4) is +- the radix's k-th cosine (Y table) or
// sine (Z and column-0 tables); +-9 is +-1; 0 is no term.
template <std::size_t P>
struct Dct3RadixTables {
    static constexpr std::size_t H = P / 2;
    std::array<double, 5> cos;  // [1..H]
    std::array<double, 5> sin;  // [1..H]
    int y[H][H];                // row e, column q = 1..H (A_0 always +1)
    int z[H][H];                // row e, column q = 1..H (D_q)
    int col0[H][H];             // row e, column q = 1..H (x[(2q-1) m])
};

const Dct3RadixTables<5>& dct3_radix_tables5();
const Dct3RadixTables<7>& dct3_radix_tables7();
const Dct3RadixTables<9>& dct3_radix_tables9();

template <class T, std::size_t P>
class Dct3MixedRadixP final : public BlockExecutor<T, Dct3MixedRadixP<T, P>> {
    static constexpr std::size_t H = P / 2;

public:
    // Takes ownership of `inner`. `SizeOverflow` when p m cannot be counted,
    // `OutOfMemory(h m)` for the twiddle table; a zero-length inner panics.
    static DctResult<Dct3MixedRadixP> create(ExecutorHandle<T> inner, const Dct3RadixTables<P>& tables,
                                             const char* mismatch) {
        const std::uint64_t m = inner->length();
        const auto n = checked_mul(m, P);
        if (!n) return std::unexpected(DctError::size_overflow(m, P));
        if (m == 0) panic("DCT-III mixed radix cannot be built over a zero-length transform");
        assert_eq(inner->length(), *n / P, mismatch);
        auto table = type3_twiddles<T>(P, *n);
        if (!table) return std::unexpected(table.error());

        Dct3MixedRadixP out;
        out.twiddles_ = std::move(*table);
        out.inner_scratch_ = inner->scratch_length();
        out.inner_ = std::move(inner);
        out.n_ = *n;
        out.m_ = m;
        out.total_scratch_ =
            checked_add(*n, out.inner_scratch_).value_or(std::numeric_limits<std::uint64_t>::max());
        auto code = [&](int c, const std::array<double, 5>& vals) -> Coef {
            if (c == 0) return {false, T(0)};
            const int k = c < 0 ? -c : c;
            const T v = k == 9 ? T(1) : static_cast<T>(vals[k]);
            return {true, c < 0 ? -v : v};
        };
        for (std::size_t e = 0; e < H; ++e)
            for (std::size_t q = 0; q < H; ++q) {
                out.y_[e][q] = code(tables.y[e][q], tables.cos);
                out.z_[e][q] = code(tables.z[e][q], tables.sin);
                out.col0_[e][q] = code(tables.col0[e][q], tables.sin);
            }
        return out;
    }

    Dct3MixedRadixP(Dct3MixedRadixP&&) noexcept = default;

    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return total_scratch_; }
    std::string describe() const override { return describe_with(*this, inner_); }

    Status transform_block(const T* x, T* y, std::span<T> scratch) const {
        const std::size_t m = m_;
        if (scratch.size() < total_scratch_) panic("mixed-radix DCT-III scratch is shorter than its layout");
        T* w = scratch.data();
        auto blk = [&](std::size_t b) { return w + b * m; };
        const Complex<T>* tw = twiddles_.data();

        // 1. Column 0.
        {
            T s = x[0];
            for (std::size_t q = 1; q <= H; ++q) s = (q % 2) ? s - x[2 * q * m] : s + x[2 * q * m];
            blk(0)[0] = s;
            for (std::size_t e = 0; e < H; ++e) {
                T a = x[0];
                for (std::size_t q = 1; q <= H; ++q)
                    if (y_[e][q - 1].used) a = a + y_[e][q - 1].v * x[2 * q * m];
                blk(1 + e)[0] = a;
                bool started = false;
                T b = T(0);
                for (std::size_t q = 1; q <= H; ++q) {
                    if (!col0_[e][q - 1].used) continue;
                    const T t = col0_[e][q - 1].v * x[(2 * q - 1) * m];
                    b = started ? b + t : t;
                    started = true;
                }
                blk(H + 1 + e)[0] = b;
            }
        }
        // 2. Columns 1 .. m-1.
        for (std::size_t i = 1; i < m; ++i) {
            T a[H + 1];
            T d[H + 1];
            a[0] = x[i];
            for (std::size_t q = 1; q <= H; ++q) {
                a[q] = x[2 * q * m + i] + x[2 * q * m - i];
                d[q] = x[2 * q * m + i] - x[2 * q * m - i];
            }
            T s = a[0];
            for (std::size_t q = 1; q <= H; ++q) s = (q % 2) ? s - a[q] : s + a[q];
            blk(0)[i] = s;
            for (std::size_t e = 0; e < H; ++e) {
                T ye = a[0];
                for (std::size_t q = 1; q <= H; ++q)
                    if (y_[e][q - 1].used) ye = ye + y_[e][q - 1].v * a[q];
                bool started = false;
                T ze = T(0);
                for (std::size_t q = 1; q <= H; ++q) {
                    if (!z_[e][q - 1].used) continue;
                    const T t = z_[e][q - 1].v * d[q];
                    ze = started ? ze + t : t;
                    started = true;
                }
                const Complex<T> t = tw[e * m + i];
                blk(1 + e)[i] = ye * t.re - ze * t.im;
                blk(H + 1 + e)[m - i] = ye * t.im + ze * t.re;
            }
        }
        // 3. The first values before the inner call overwrites them.
        T first[P];
        for (std::size_t b = 0; b < P; ++b) first[b] = blk(b)[0];
        const T x0 = x[0];

        // 4. All p blocks in one inner call.
        if (auto r = inner_->execute_with_scratch(scratch.first(n_), scratch.subspan(n_, inner_scratch_)); !r)
            return r;

        // 5. Post-butterfly; the sign of the sine blocks alternates with i.
        T cu[H + 1];
        T cv[P];
        for (std::size_t b = 0; b <= H; ++b) cu[b] = first[b] * T(0.5) - x0 * T(0.5);
        for (std::size_t b = H + 1; b < P; ++b) cv[b] = first[b] * T(0.5);
        for (std::size_t i = 0; i < m; ++i) {
            const bool odd = i % 2 == 1;
            T u[H + 1];
            for (std::size_t b = 0; b <= H; ++b) u[b] = blk(b)[i] + cu[b];
            y[P * i + H] = u[0];
            for (std::size_t e = 0; e < H; ++e) {
                const std::size_t b = H + 1 + e;
                const T v = odd ? -blk(b)[i] + -cv[b] : blk(b)[i] + cv[b];
                y[P * i + e] = u[1 + e] + v;
                y[P * i + P - 1 - e] = u[1 + e] - v;
            }
        }
        return {};
    }

private:
    struct Coef {
        bool used;
        T v;
    };

    Dct3MixedRadixP() = default;

    AlignedBuffer<Complex<T>> twiddles_;
    ExecutorHandle<T> inner_;
    std::uint64_t n_ = 0;
    std::uint64_t m_ = 0;
    std::uint64_t inner_scratch_ = 0;
    std::uint64_t total_scratch_ = 0;
    Coef y_[H][H] = {};
    Coef z_[H][H] = {};
    Coef col0_[H][H] = {};
};

// The vectorised twin of radix P (5, 7 or 9) of length n.
template <class T, std::size_t P>
PlanResult<T> make_avx_dct3_mixed_radix(std::uint64_t n, ExecutorHandle<T> inner) {
    constexpr bool f64 = std::is_same_v<T, double>;
    if constexpr (P == 5) {
        if constexpr (f64) return make_avx_dct3_mixed_radix5d(n, std::move(inner));
        else return make_avx_dct3_mixed_radix5f(n, std::move(inner));
    } else if constexpr (P == 7) {
        if constexpr (f64) return make_avx_dct3_mixed_radix7d(n, std::move(inner));
        else return make_avx_dct3_mixed_radix7f(n, std::move(inner));
    } else {
        static_assert(P == 9);
        if constexpr (f64) return make_avx_dct3_mixed_radix9d(n, std::move(inner));
        else return make_avx_dct3_mixed_radix9f(n, std::move(inner));
    }
}

// The shared constructor body of make_dct3_mixed_radix5/7/9.
template <class T, std::size_t P>
PlanResult<T> make_dct3_mixed_radix_p(ExecutorHandle<T> inner, const Dct3RadixTables<P>& tables,
                                      const char* mismatch) {
    if (cpu_has_avx2_fma()) {
        const auto n = checked_mul(inner->length(), P);
        if (!n) return std::unexpected(DctError::size_overflow(inner->length(), P));
        return make_avx_dct3_mixed_radix<T, P>(*n, std::move(inner));
    }
    auto state = Dct3MixedRadixP<T, P>::create(std::move(inner), tables, mismatch);
    if (!state) return std::unexpected(state.error());
    return std::make_shared<const Dct3MixedRadixP<T, P>>(std::move(*state));
}

}  // namespace kelto
