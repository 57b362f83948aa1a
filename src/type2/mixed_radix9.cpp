/*
 * Portable radix-9 DCT-II step over Dct2OddRadixFrame. make_dct2_mixed_radix9 checks n and the
 * inner length for both paths, then either hands over to the vectorised builder on AVX2/FMA
 * processors or builds tables of 4(m-1) pairs and wraps them. A block is split into nine rows of m
 * in scratch and transformed by one inner call. The butterfly names the rows by their distance
 * from the middle, sums b1..b4 and differences e1..e4, and writes the outputs at multiples of m
 * first, then a chain of nine outputs for each k from 1 to m-1.
 */
#include "type2/mixed_radix9.h"

#include <memory>
#include <utility>

#include "avx/type2/mixed_radix.h"
#include "cpu_features.h"
#include "panic.h"
#include "type2/odd_radix_split.h"
#include "type2/odd_radix_twiddles.h"

namespace kelto {

namespace {

// Panic texts shared by the checks in make_dct2_mixed_radix9.
constexpr const char* kNotDivisible = "Mixed radix 9 should not be called on sizes no divisible by 9";
constexpr const char* kInnerMismatch = "Invalid DCT was received, ninth size is not multiple of full size";

// cos and sin of multiples of pi/9 as the butterfly uses them; c1 is one unit
// in the last place below the correctly rounded cos(pi/9).
template <class T>
struct Radix9Constants {
    static constexpr T c1 = T(0.9396926207859083);
    static constexpr T c2 = T(0.766044443118978);
    static constexpr T c4 = T(0.17364817766693041);
    static constexpr T s1 = T(0.3420201433256687);
    static constexpr T s2 = T(0.6427876096865393);
    static constexpr T s3 = T(0.8660254037844386);
    static constexpr T s4 = T(0.984807753012208);
};

}  // namespace

template <class T>
Dct2MixedRadix9<T>::Dct2MixedRadix9(AlignedBuffer<Complex<T>> tan_twiddles, AlignedBuffer<Complex<T>> cos_twiddles,
                                    ExecutorHandle<T> inner, std::uint64_t n)
    : Dct2OddRadixFrame<T, Dct2MixedRadix9<T>, 9>(std::move(tan_twiddles), std::move(cos_twiddles), std::move(inner),
                                                  n) {}

template <class T>
Status Dct2MixedRadix9<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    using C = Radix9Constants<T>;
    const std::size_t m = this->inner_length_;
    T* v[9];
    // Row pointers sit at offsets r*m, the layout the butterfly reads after the inner call.
    for (std::size_t r = 0; r < 9; ++r) v[r] = scratch.data() + r * m;

    // 1. Split by stride 9; the block is only read here.
    split_odd_radix<T, 9>(x, scratch.data(), m);

    // 2. Nine inner transforms in one call.
    if (auto r = this->run_inner(scratch); !r) return r;

    // Distance u from the middle: sums V[5-u], differences V[9-u].
    const T* v0 = v[0];
    const T* b1 = v[4];
    const T* b2 = v[3];
    const T* b3 = v[2];
    const T* b4 = v[1];
    const T* e1 = v[8];
    const T* e2 = v[7];
    const T* e3 = v[6];
    const T* e4 = v[5];

    // 3. Outputs at the multiples of m.
    {
        const T a = v0[0];
        y[0] = b4[0] + b3[0] + b2[0] + b1[0] + a;
        y[m] = e1[0] * C::s1 + e2[0] * C::s2 + e3[0] * C::s3 + e4[0] * C::s4;
        y[2 * m] = -(a + (b1[0] * C::c2 + b2[0] * C::c4 - b3[0] * T(0.5) - b4[0] * C::c1));
        // e3 has no term in y[3m], just as q3s is left out of the matching loop output y[4m-k].
        y[3 * m] = -(e1[0] * C::s3 + e2[0] * C::s3 - e4[0] * C::s3);
        y[4 * m] = a + (b1[0] * C::c4 - b2[0] * C::c1 - b3[0] * T(0.5) + b4[0] * C::c2);
        y[5 * m] = e1[0] * C::s4 - e2[0] * C::s1 - e3[0] * C::s3 + e4[0] * C::s2;
        // At y[6m], b3 enters with coefficient 1 and the other three sums with -0.5.
        y[6 * m] = -(a + (-(b1[0] * T(0.5)) - b2[0] * T(0.5) + b3[0] - b4[0] * T(0.5)));
        y[7 * m] = -(e1[0] * C::s2 - e2[0] * C::s4 + e3[0] * C::s3 - e4[0] * C::s1);
        y[8 * m] = a + (-(b1[0] * C::c1) + b2[0] * C::c2 - b3[0] * T(0.5) + b4[0] * C::c4);
    }

    // 4-5. Rotations and the output chain of each inner index k.
    const Complex<T>* tt = this->tan_twiddles_.data();
    const Complex<T>* ct = this->cos_twiddles_.data();
    // For n = 18 (m = 2) the single pass k = 1 writes the odd indices 1, 3, ..., 17 and step 3
    // writes the even ones, so each output is written once; with m = 1 the loop is skipped and the
    // tables are empty.
    for (std::size_t k = 1; k < m; ++k) {
        const std::size_t mk = m - k;
        const Complex<T>* trow = tt + 4 * (k - 1);
        const Complex<T>* crow = ct + 4 * (k - 1);
        // Row entries run u = 4, 3, 2, 1.
        auto p = [&](const T* b, const T* e, std::size_t u) {
            // p rotates sum-row value k with difference-row value m-k through the re entries; q
            // uses the im entries with those roles swapped.
            return (trow[4 - u].re * e[mk] + b[k]) * crow[4 - u].re;
        };
        auto q = [&](const T* b, const T* e, std::size_t u) {
            return (trow[4 - u].im * b[k] + e[mk]) * crow[4 - u].im;
        };
        const T p1 = p(b1, e1, 1), p2 = p(b2, e2, 2), p3 = p(b3, e3, 3), p4 = p(b4, e4, 4);
        const T q1 = q(b1, e1, 1), q2 = q(b2, e2, 2), q4 = q(b4, e4, 4);
        // Q3 only ever appears times s3 (or not at all).
        const T q3s = q(b3, e3, 3) * C::s3;
        const T mid = v0[k];

        // prev carries the chain: each output is a scaled term minus the output before it, so the
        // nine assignments must keep this order.
        T prev = p4 + p3 + p2 + p1 + mid;
        y[k] = prev;
        prev = T(2) * (q1 * C::s1 + q2 * C::s2 + q3s + q4 * C::s4) - prev;
        y[2 * m - k] = prev;
        prev = T(-2) * (mid + (p1 * C::c2 + p2 * C::c4 - p3 * T(0.5) - p4 * C::c1)) - prev;
        y[2 * m + k] = prev;
        prev = T(-2) * (q1 * C::s3 + q2 * C::s3 - q4 * C::s3) - prev;
        y[4 * m - k] = prev;
        prev = T(2) * (mid + (p1 * C::c4 - p2 * C::c1 - p3 * T(0.5) + p4 * C::c2)) - prev;
        y[4 * m + k] = prev;
        prev = T(2) * (q1 * C::s4 - q2 * C::s1 - q3s + q4 * C::s2) - prev;
        y[6 * m - k] = prev;
        prev = T(-2) * (mid + (-(p1 * T(0.5)) - p2 * T(0.5) + p3 - p4 * T(0.5))) - prev;
        y[6 * m + k] = prev;
        prev = T(-2) * (q1 * C::s2 - q2 * C::s4 + q3s - q4 * C::s1) - prev;
        y[8 * m - k] = prev;
        prev = T(2) * (mid + (-(p1 * C::c1) + p2 * C::c2 - p3 * T(0.5) + p4 * C::c4)) - prev;
        y[8 * m + k] = prev;
    }
    return {};
}

template <class T>
PlanResult<T> make_dct2_mixed_radix9(std::uint64_t n, ExecutorHandle<T> inner) {
    if (n == 0 || n % 9 != 0) panic(kNotDivisible);
    const std::uint64_t m = n / 9;
    // An inner length other than N/9 would give wrong values without an error.
    assert_eq(inner->length(), m, kInnerMismatch);
    // The vectorised and portable paths are both reached only after the length checks above.
    if (cpu_has_avx2_fma()) return make_avx_dct2_mixed_radix9(n, std::move(inner));

    // For m = 1 the tables hold 4(m-1) = 0 pairs.
    auto tables = make_odd_radix_twiddles<T, 9>(n, m);
    if (!tables) return std::unexpected(tables.error());
    return std::make_shared<const Dct2MixedRadix9<T>>(std::move(tables->tan), std::move(tables->cos),
                                                      std::move(inner), n);
}

template class Dct2MixedRadix9<float>;
template class Dct2MixedRadix9<double>;
template PlanResult<float> make_dct2_mixed_radix9<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct2_mixed_radix9<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
