// The frame of the AVX2/FMA DCT-III mixed radix p (p odd, R = (p-1)/2),
// length n = p m over one inner DCT-III of m. Per block:
//
// 1. Column 0 (scalar): row 0[0] = x_0 - x_2m + x_4m - ..., row (k+1)[0] =
//    x_0 + sum_t even x_tm cos(pi t (2k+1) / 2p), row (R+1+k)[0] =
//    sum_t odd x_tm cos(pi t (2k+1) / 2p).
// 2. Columns c = 1 .. m-1, L (4 in f64, 8 in f32) at a time, then the last
//    few one at a time on scalars: a = x_c, s_j = x_2jm+c + x_2jm-c,
//    d_j = x_2jm+c - x_2jm-c; A_k = a + sum_j s_j cos(pi j (2k+1) / p),
//    B_k = sum_j d_j sin(pi j (2k+1) / p); row 0[c] = A_R; with theta from
//    the table, row (k+1)[c] = A_k cos + B_k sin and row (R+1+k)[m-c] =
//    A_k sin - B_k cos.
// 3. One inner call transforms the p rows.
// 4. The inner DCT-III weighted each row's first value by 1/2: the cosine rows
//    get (0.5 row[0] - 0.5 x_0) added, the sine rows 0.5 row[0] and the sign
//    (-1)^k that undoes their reversal; y_pk+i = P_i+1 + Q_R+1+i,
//    y_pk+p-1-i = P_i+1 - Q_R+1+i, y_pk+R = P_0.
//
// Order of evaluation: a sum that starts from x_0 or a fuses each product
// into the running sum; a sum without a start rounds its first product and
// fuses the rest; a coefficient +-1 is a plain addition or subtraction, a
// zero one drops its term, a negative one fuses with the negated constant.
// Each rotation fuses the product with A_k and rounds the one with B_k.
//
// A radix supplies P, its assertion text and its constants as literals of
// both precisions: kCos[j] = cos(j pi/p), kSin[j] = sin(j pi/p), j = 1..R
// (index 0 unused). All coefficients above are +-1, 0 or +- one of these.
//
// Internal linkage; include only from AVX units.
#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "avx/avx_twiddles.h"
#include "avx/block_executor.h"
#include "avx/lanes.h"
#include "avx/type3/mixed_radix_twiddles.h"
#include "avx/table_alloc.h"
#include "avx/type3/vec_ops.h"
#include "checked.h"
#include "executor.h"
#include "panic.h"

namespace kelto {
namespace {

// A coefficient: 0 (no term), +-1 (exact), or +- constant `index` of the
// cosine or sine list.
struct Dct3Coef {
    int sign;
    int index;  // 0 for +-1
};

// cos(pi n / p)
constexpr Dct3Coef dct3_cos_coef(std::size_t n, std::size_t p) {
    n %= 2 * p;
    if (n > p) n = 2 * p - n;
    if (n == 0) return {1, 0};
    if (n == p) return {-1, 0};
    if (2 * n < p) return {1, static_cast<int>(n)};
    return {-1, static_cast<int>(p - n)};
}

// sin(pi n / p)
constexpr Dct3Coef dct3_sin_coef(std::size_t n, std::size_t p) {
    n %= 2 * p;
    int sign = 1;
    if (n >= p) {
        n -= p;
        sign = -1;
    }
    if (n == 0) return {0, 0};
    return {sign, static_cast<int>(2 * n < p ? n : p - n)};
}

// cos(pi n / 2p) for odd n, as +- a sine of the list.
constexpr Dct3Coef dct3_odd_cos_coef(std::size_t n, std::size_t p) {
    n %= 4 * p;
    if (n > 2 * p) n = 4 * p - n;
    int sign = 1;
    if (n > p) {
        n = 2 * p - n;
        sign = -1;
    }
    if (n == p) return {0, 0};
    return {sign, static_cast<int>((p - n) / 2)};
}

template <class T, class Radix>
struct Dct3RadixConsts;
template <class Radix>
struct Dct3RadixConsts<double, Radix> {
    static constexpr const double* kCos = Radix::kCosD;
    static constexpr const double* kSin = Radix::kSinD;
};
template <class Radix>
struct Dct3RadixConsts<float, Radix> {
    static constexpr const float* kCos = Radix::kCosF;
    static constexpr const float* kSin = Radix::kSinF;
};

template <class T, class Radix>
class AvxDct3MixedRadix : public AvxBlockExecutor<T, AvxDct3MixedRadix<T, Radix>> {
    using V = typename AvxLanes<T>::Vec;
    static constexpr std::size_t L = AvxLanes<T>::kCount;
    static constexpr std::size_t P = Radix::P;
    static constexpr std::size_t R = (P - 1) / 2;
    using K = Dct3RadixConsts<T, Radix>;
    using Coefs = std::array<Dct3Coef, R + 1>;  // [j], j = 1..R

    // kA[k]: the cosine coefficients of A_k and of row k+1 at column 0
    // (k = R: row 0); kB[k]: the sine coefficients of B_k; kO[k]: those of
    // the odd inputs of column 0.
    static constexpr std::array<Coefs, R + 1> kA = [] {
        std::array<Coefs, R + 1> t{};
        for (std::size_t k = 0; k <= R; ++k)
            for (std::size_t j = 1; j <= R; ++j) t[k][j] = dct3_cos_coef(j * (2 * k + 1), P);
        return t;
    }();
    static constexpr std::array<Coefs, R> kB = [] {
        std::array<Coefs, R> t{};
        for (std::size_t k = 0; k < R; ++k)
            for (std::size_t j = 1; j <= R; ++j) t[k][j] = dct3_sin_coef(j * (2 * k + 1), P);
        return t;
    }();
    static constexpr std::array<Coefs, R> kO = [] {
        std::array<Coefs, R> t{};
        for (std::size_t k = 0; k < R; ++k)
            for (std::size_t j = 1; j <= R; ++j) t[k][j] = dct3_odd_cos_coef((2 * j - 1) * (2 * k + 1), P);
        return t;
    }();

public:
    // Checks the inner length (a panic), then builds the table. A table too
    // large to allocate is `OutOfMemory` with the twiddle count of the
    // portable twin (m for radix 3, R m otherwise).
    template <class Final>
    static DctResult<ExecutorHandle<T>> create(std::uint64_t n, ExecutorHandle<T> inner) {
        const std::uint64_t m = inner->length();
        assert_eq(m, n / P, Radix::kMismatch);
        // A zero-length inner transform would make blocks that never end.
        if (m == 0) panic("DCT-III mixed radix cannot be built over a zero-length transform");
        const std::uint64_t groups = (m - 1 + L - 1) / L;
        const std::uint64_t count = P == 3 ? m : R * m;
        auto table = try_avx_table<T>(2 * R * groups, count,
                                      [&] { return make_avx_dct3_mixed_radix_twiddles<T>(P, m, n); });
        if (!table) return std::unexpected(table.error());
        return std::make_shared<const Final>(n, std::move(inner), std::move(*table));
    }

    AvxDct3MixedRadix(std::uint64_t n, ExecutorHandle<T> inner, AvxTable<T> table) {
        const std::uint64_t m = inner->length();
        inner_scratch_ = inner->scratch_length();
        twiddles_ = std::move(table);
        inner_ = std::move(inner);
        n_ = n;
        m_ = m;
        // Too large to express can never be met: saturate so allocation fails.
        scratch_ = checked_add(n, inner_scratch_).value_or(std::numeric_limits<std::uint64_t>::max());
    }

    std::uint64_t length() const final { return n_; }
    std::uint64_t scratch_length() const final { return scratch_; }
    std::string describe() const final { return describe_with(*this, inner_); }

private:
    // The coefficients are constants of the radix, so the sums below are
    // unrolled at compile time into their terms: no branch or table lookup
    // per term.

    // acc +- coef * v[J] for the terms J .. R of row k of `tab`, the products
    // fused.
    template <const auto& tab, std::size_t k, std::size_t J, class U>
    [[gnu::always_inline]] KELTO_AVX2 static U chain_from(U acc, const U* v, const T* list) {
        if constexpr (J > R) {
            return acc;
        } else {
            constexpr Dct3Coef q = tab[k][J];
            if constexpr (q.sign == 0) return chain_from<tab, k, J + 1>(acc, v, list);
            else if constexpr (q.index == 0)
                return chain_from<tab, k, J + 1>(q.sign > 0 ? acc + v[J] : acc - v[J], v, list);
            else
                return chain_from<tab, k, J + 1>(
                    fmadd(v[J], U(q.sign > 0 ? list[q.index] : -list[q.index]), acc), v, list);
        }
    }

    // The first term with a coefficient in row k of `tab`.
    template <const auto& tab, std::size_t k>
    static constexpr std::size_t first_term() {
        std::size_t j = 1;
        while (j <= R && tab[k][j].sign == 0) ++j;
        return j;
    }

    // A sum with a start: start + sum_j coef(j) v[j], j = 1..R.
    template <const auto& tab, std::size_t k, class U>
    [[gnu::always_inline]] KELTO_AVX2 static U chain(U start, const U* v, const T* list) {
        return chain_from<tab, k, 1>(start, v, list);
    }

    // A sum without a start: the first product rounded, the rest fused.
    template <const auto& tab, std::size_t k, class U>
    [[gnu::always_inline]] KELTO_AVX2 static U sum(const U* v, const T* list) {
        constexpr std::size_t J = first_term<tab, k>();
        static_assert(J <= R);
        constexpr Dct3Coef q = tab[k][J];
        U first;
        if constexpr (q.index == 0) first = q.sign > 0 ? v[J] : -v[J];
        else first = v[J] * U(q.sign > 0 ? list[q.index] : -list[q.index]);
        return chain_from<tab, k, J + 1>(first, v, list);
    }

    // out[k] for every row k of `tab`: the chains from `start`, the sums.
    template <class U, std::size_t... k>
    [[gnu::always_inline]] KELTO_AVX2 static void chains(U start, const U* v, U* out, std::index_sequence<k...>) {
        ((out[k] = chain<kA, k>(start, v, K::kCos)), ...);
    }
    template <const auto& tab, class U, std::size_t... k>
    [[gnu::always_inline]] KELTO_AVX2 static void sums(const U* v, U* out, std::index_sequence<k...>) {
        ((out[k] = sum<tab, k>(v, K::kSin)), ...);
    }

    // A_0 .. A_R and B_0 .. B_R-1 of one column (or L columns).
    template <class U>
    [[gnu::always_inline]] KELTO_AVX2 static void combine(U a, const U* s, const U* d, U* A, U* B) {
        chains(a, s, A, std::make_index_sequence<R + 1>());
        sums<kB>(d, B, std::make_index_sequence<R>());
    }

    friend class AvxBlockExecutor<T, AvxDct3MixedRadix<T, Radix>>;

    KELTO_AVX2 Status transform_block(const T* x, T* y, std::span<T> scratch) const {
        const std::size_t m = m_;
        const std::size_t n = n_;
        T* w = scratch.data();

        // 1. Column 0.
        {
            T ev[R + 1];
            T od[R + 1];
            for (std::size_t j = 1; j <= R; ++j) {
                ev[j] = x[2 * j * m];
                od[j] = x[(2 * j - 1) * m];
            }
            T A[R + 1];
            T O[R];
            chains(x[0], ev, A, std::make_index_sequence<R + 1>());
            sums<kO>(od, O, std::make_index_sequence<R>());
            w[0] = A[R];
            for (std::size_t k = 0; k < R; ++k) {
                w[(k + 1) * m] = A[k];
                w[(R + 1 + k) * m] = O[k];
            }
        }

        // 2. Columns 1 .. m-1: whole groups, then the last few one by one.
        const AvxStore<T>* tw = twiddles_.data();
        std::size_t c = 1;
        for (; c + L <= m; c += L, tw += 2 * R) {
            V s[R + 1];
            V d[R + 1];
            const V a = loadu(x + c);
            fold_columns(x, c, m, s, d, std::make_index_sequence<R>());
            V A[R + 1];
            V B[R];
            combine(a, s, d, A, B);
            storeu(w + c, A[R]);
            for (std::size_t k = 0; k < R; ++k) {
                const V cs = load_entry(tw[2 * k]);
                const V sn = load_entry(tw[2 * k + 1]);
                storeu(w + (k + 1) * m + c, fmadd(A[k], cs, B[k] * sn));
                storeu(w + (R + 1 + k) * m + m - c - L + 1, reversed(fmadd(A[k], sn, -(B[k] * cs))));
            }
        }
        // The last few columns one at a time, with the same operations on
        // scalars: masked stores that the inner call reads back at once
        // would stall it, and short lengths are mostly this tail.
        for (; c < m; ++c) {
            T sc[R + 1];
            T dc[R + 1];
            const std::size_t lane = (c - 1) % L;
            for (std::size_t j = 1; j <= R; ++j) {
                const T f = x[2 * j * m + c];
                const T b = x[2 * j * m - c];
                sc[j] = f + b;
                dc[j] = f - b;
            }
            T A[R + 1];
            T B[R];
            combine(x[c], sc, dc, A, B);
            w[c] = A[R];
            for (std::size_t k = 0; k < R; ++k) {
                const T cs = reinterpret_cast<const T*>(&tw[2 * k])[lane];
                const T sn = reinterpret_cast<const T*>(&tw[2 * k + 1])[lane];
                w[(k + 1) * m + c] = fmadd(A[k], cs, B[k] * sn);
                w[(R + 1 + k) * m + m - c] = fmadd(A[k], sn, -(B[k] * cs));
            }
        }

        // 3. The first values before the inner call overwrites them.
        T first[P];
        for (std::size_t r = 0; r < P; ++r) first[r] = w[r * m];
        const T x0 = x[0];
        if (auto r = inner_->execute_with_scratch(scratch.first(n), scratch.subspan(n, inner_scratch_)); !r)
            return r;

        // 4. Recombine, L values of k at a time, then the rest one by one.
        T cs[P];
        for (std::size_t r = 0; r <= R; ++r) cs[r] = (first[r] * T(0.5)) - (x0 * T(0.5));
        for (std::size_t r = R + 1; r < P; ++r) cs[r] = first[r] * T(0.5);
        V corr[P];
        for (std::size_t r = 0; r < P; ++r) corr[r] = V(cs[r]);
        std::size_t k = 0;
        for (; k + L <= m; k += L) {
            V rows[P];
            load_rows(w + k, m, rows, std::make_index_sequence<P>());
            V o[P];
            outputs(rows, corr, o);
            interleave(o, y + P * k);
        }
        // The rest one k at a time, the same operations on scalars.
        for (; k < m; ++k) {
            T p[R + 1];
            for (std::size_t r = 0; r <= R; ++r) p[r] = w[r * m + k] + cs[r];
            T* o = y + P * k;
            o[R] = p[0];
            for (std::size_t i = 0; i < R; ++i) {
                const T v = w[(R + 1 + i) * m + k] + cs[R + 1 + i];
                const T q = k % 2 == 0 ? v : -v;
                o[i] = p[i + 1] + q;
                o[P - 1 - i] = p[i + 1] - q;
            }
        }
        return {};
    }

    // The p outputs of L values of k (the first k even).
    KELTO_AVX2 static void outputs(const V* rows, const V* corr, V* o) {
        V p[R + 1];
        for (std::size_t r = 0; r <= R; ++r) p[r] = rows[r] + corr[r];
        o[R] = p[0];
        for (std::size_t i = 0; i < R; ++i) {
            const V q = negate_odd(rows[R + 1 + i] + corr[R + 1 + i]);
            o[i] = p[i + 1] + q;
            o[P - 1 - i] = p[i + 1] - q;
        }
    }

    // s_j and d_j (j = 1 .. R) of the L columns from c on, term by term: the
    // mirrors x_2jm-c of the group are one run read forwards and reversed.
    template <std::size_t... i>
    [[gnu::always_inline]] KELTO_AVX2 static void fold_columns(const T* x, std::size_t c, std::size_t m, V* s,
                                                              V* d, std::index_sequence<i...>) {
        (fold_column<i + 1>(x, c, m, s, d), ...);
    }
    template <std::size_t j>
    [[gnu::always_inline]] KELTO_AVX2 static void fold_column(const T* x, std::size_t c, std::size_t m, V* s,
                                                             V* d) {
        const V f = loadu(x + 2 * j * m + c);
        const V b = reversed(loadu(x + 2 * j * m - c - L + 1));
        s[j] = f + b;
        d[j] = f - b;
    }

    // rows[r] = the L values from w + r m, written out term by term: a loop
    // here stayed a loop through a stack copy.
    template <std::size_t... r>
    [[gnu::always_inline]] KELTO_AVX2 static void load_rows(const T* w, std::size_t m, V* rows,
                                                           std::index_sequence<r...>) {
        ((rows[r] = loadu(w + r * m)), ...);
    }

    // Lane l of o[i] to y[p l + i], for every lane, one copy per value.
    KELTO_AVX2 static void interleave(const V* o, T* y) {
        alignas(32) T t[P][L];
        for (std::size_t i = 0; i < P; ++i) storeu(t[i], o[i]);
        copy_interleaved(t, y, std::make_index_sequence<P * L>());
    }
    template <std::size_t... j>
    [[gnu::always_inline]] KELTO_AVX2 static void copy_interleaved(const T (&t)[P][L], T* y,
                                                                  std::index_sequence<j...>) {
        ((y[j] = t[j % P][j / P]), ...);
    }

    AvxTable<T> twiddles_;
    ExecutorHandle<T> inner_;
    std::uint64_t inner_scratch_ = 0;
    std::uint64_t n_ = 0;
    std::uint64_t m_ = 0;
    std::uint64_t scratch_ = 0;
};

}  // namespace
}  // namespace kelto
