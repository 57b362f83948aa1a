// Exact bits of the portable DCT-II and DST-II decompositions. Their inner
// transforms are replaced by a pass-through executor of the inner length, so
// every output is a fixed expression of the input, the stored rotation tables
// and the literal constants: the expectations below evaluate those
// expressions in the order the kernels must use, with the tables computed in
// the precision each one is defined in (an argument formed in 64-bit and
// rounded once, or formed in the sample type). Value references cannot see a
// table built in the wrong precision or a regrouped sum; these tests can.
//
// Where the grouping of a butterfly sum is free (radix 9, 11 and 13) the input
// excites one symmetric pair at a time, so every sum has a single non-zero
// term and its value no longer depends on the association.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "complex.h"
#include "executor.h"
#include "executor_contract.h"
#include "inner_executors.h"
#include "portable_mixed_radix.h"
#include "reference.h"
#include "trig.h"
#include "type2/dst_radix3.h"
#include "type2/dst2_split_radix.h"
#include "type2/mixed_radix11.h"
#include "type2/mixed_radix13.h"
#include "type2/mixed_radix2.h"
#include "type2/mixed_radix3q.h"
#include "type2/mixed_radix5.h"
#include "type2/mixed_radix6.h"
#include "type2/mixed_radix7.h"
#include "type2/mixed_radix9.h"
#include "type2/split_radix.h"
#include "type4/radix3.h"

namespace kelto {
namespace {

using test::ok;

template <class T>
class Dct2FidelityTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct2FidelityTest, Precisions);

template <class T>
ExecutorHandle<T> pass(std::uint64_t m) {
    return test::pass_through<T>(m);
}

template <class T>
std::string first_bit_difference(const std::vector<T>& got, const std::vector<T>& want) {
    if (got.size() != want.size()) return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        if (std::memcmp(&got[i], &want[i], sizeof(T)) != 0)
            return "index " + std::to_string(i) + ": got " + std::to_string(got[i]) + " (sign " +
                   std::to_string(std::signbit(got[i])) + "), want " + std::to_string(want[i]) + " (sign " +
                   std::to_string(std::signbit(want[i])) + ")";
    return "";
}

// Pairs (f(a), f(b)) of a rotation table.
template <class T, class F>
Complex<T> pair_of(F f, T a, T b) {
    return {f(a), f(b)};
}
template <class T>
T tan_of(T x) {
    return tanpi(x);
}
template <class T>
T cos_of(T x) {
    return cospi(x);
}

// ---------------------------------------------------------------------------
// Fully determined kernels: expected outputs of one block.

template <class T>
std::vector<T> split_radix_block(const std::vector<T>& x) {
    const std::size_t n = x.size(), h = n / 2, q = n / 4;
    std::vector<Complex<T>> tw(q);
    for (std::size_t k = 0; k < q; ++k) {
        const double arg = (-2.0 * static_cast<double>(2 * k + 1)) / (4.0 * static_cast<double>(n));
        const auto sc = sincospi(static_cast<T>(arg));
        tw[k] = {sc.cos, -sc.sin};
    }
    std::vector<T> s(n);
    for (std::size_t k = 0; k < q; ++k) {
        const T a = x[k], b = x[n - 1 - k], c = x[h - 1 - k], d = x[h + k];
        s[k] = a + b;
        s[h - 1 - k] = c + d;
        const T u = a - b, v = c - d;
        s[h + k] = u * tw[k].re + v * tw[k].im;
        const T w = v * tw[k].re - u * tw[k].im;
        s[n - 1 - k] = k % 2 == 1 ? -w : w;
    }
    const T* e = s.data();
    const T* a = s.data() + h;
    const T* b = s.data() + h + q;
    std::vector<T> y(n);
    y[0] = e[0];
    y[1] = a[0];
    y[2] = e[1];
    for (std::size_t i = 1; i < q; ++i) {
        const T t = (i + q) % 2 == 0 ? -b[q - i] : b[q - i];
        y[4 * i - 1] = a[i] + t;
        y[4 * i] = e[2 * i];
        y[4 * i + 1] = a[i] - t;
        y[4 * i + 2] = e[2 * i + 1];
    }
    y[n - 1] = -b[0];
    return y;
}

// The radix-2 step: the folded sums x[i] + x[n-1-i] to the even outputs, the
// folded differences x[i] - x[n-1-i] to the odd ones.
template <class T>
std::vector<T> radix2_block(const std::vector<T>& x) {
    const std::size_t n = x.size(), h = n / 2;
    std::vector<T> y(n);
    for (std::size_t i = 0; i < h; ++i) {
        y[2 * i] = x[i] + x[n - 1 - i];
        y[2 * i + 1] = x[i] - x[n - 1 - i];
    }
    return y;
}

// Tangent and cosine tables of the radix-3, 5 and 7 steps: row g holds, for
// j = r down to 1, the pair of angles 2j g/(2N) and 2j (m-g)/(2N), formed in
// the sample type from 2N = N + N (64-bit, rounded once).
template <class T>
std::vector<Complex<T>> odd_step_table(std::size_t p, std::size_t n, bool tangent) {
    const std::size_t m = n / p, r = (p - 1) / 2;
    const T two_n = static_cast<T>(static_cast<double>(n) + static_cast<double>(n));
    std::vector<Complex<T>> t;
    for (std::size_t g = 1; g < m; ++g) {
        const T a = static_cast<T>(g), b = static_cast<T>(m - g);
        for (std::size_t j = r; j >= 1; --j) {
            const T f = static_cast<T>(2 * j);
            t.push_back(tangent ? pair_of<T>(tan_of<T>, (f * a) / two_n, (f * b) / two_n)
                                : pair_of<T>(cos_of<T>, (f * a) / two_n, (f * b) / two_n));
        }
    }
    return t;
}

template <class T>
std::vector<T> radix3_block(const std::vector<T>& x) {
    const std::size_t n = x.size(), m = n / 3;
    const auto tt = odd_step_table<T>(3, n, true);
    const auto ct = odd_step_table<T>(3, n, false);
    std::vector<T> v0(m), v1(m), v2(m);
    for (std::size_t j = 0; j < m; ++j) {
        v0[j] = x[3 * j + 1];
        v1[j] = x[3 * j] + x[3 * j + 2];
        const T d = x[3 * j] - x[3 * j + 2];
        v2[j] = j % 2 == 1 ? -d : d;
    }
    const T h = T(0.8660254037844386);
    std::vector<T> y(n);
    y[0] = v1[0] + v0[0];
    y[m] = v2[0] * h;
    y[2 * m] = -((v1[0] * T(-0.5)) + v0[0]);
    for (std::size_t k = 1; k < m; ++k) {
        const auto t = tt[k - 1], g = ct[k - 1];
        const T a = (v1[k] + t.re * v2[m - k]) * g.re;
        const T b = ((v2[m - k] + t.im * v1[k]) * g.im) * h;
        y[k] = a + v0[k];
        y[2 * m - k] = T(2) * b - y[k];
        y[2 * m + k] = T(-2) * ((a * T(-0.5)) + v0[k]) - y[2 * m - k];
    }
    return y;
}

template <class T>
std::vector<T> radix5_block(const std::vector<T>& x) {
    const std::size_t n = x.size(), m = n / 5;
    const auto tt = odd_step_table<T>(5, n, true);
    const auto ct = odd_step_table<T>(5, n, false);
    std::vector<T> v0(m), v1(m), v2(m), v3(m), v4(m);
    for (std::size_t j = 0; j < m; ++j) {
        const T* g = &x[5 * j];
        v0[j] = g[2];
        v1[j] = g[0] + g[4];
        v2[j] = g[1] + g[3];
        const T d3 = g[0] - g[4], d4 = g[1] - g[3];
        v3[j] = j % 2 == 1 ? -d3 : d3;
        v4[j] = j % 2 == 1 ? -d4 : d4;
    }
    const T c1 = T(0.30901699437494745), c2 = T(0.8090169943749475);
    const T s1 = T(0.5877852522924731), s2 = T(0.9510565162951535);
    std::vector<T> y(n);
    y[0] = (v1[0] + v2[0]) + v0[0];
    y[4 * m] = (v1[0] * c1 - v2[0] * c2) + v0[0];
    y[3 * m] = -(v4[0] * s2 - v3[0] * s1);
    y[m] = v4[0] * s1 + v3[0] * s2;
    y[2 * m] = -((v2[0] * c1 - v1[0] * c2) + v0[0]);
    for (std::size_t k = 1; k < m; ++k) {
        const auto t1 = tt[2 * (k - 1)], h1 = ct[2 * (k - 1)];
        const auto t2 = tt[2 * k - 1], h2 = ct[2 * k - 1];
        const T a1 = (v1[k] + t1.re * v3[m - k]) * h1.re;
        const T b1 = (v3[m - k] + t1.im * v1[k]) * h1.im;
        const T a2 = (v2[k] + t2.re * v4[m - k]) * h2.re;
        const T b2 = (v4[m - k] + t2.im * v2[k]) * h2.im;
        y[k] = (a1 + a2) + v0[k];
        y[2 * m - k] = T(2) * (b2 * s1 + b1 * s2) - y[k];
        y[2 * m + k] = T(-2) * ((a2 * c1 - a1 * c2) + v0[k]) - y[2 * m - k];
        y[4 * m - k] = T(-2) * (b2 * s2 - b1 * s1) - y[2 * m + k];
        y[4 * m + k] = T(2) * ((a1 * c1 - a2 * c2) + v0[k]) - y[4 * m - k];
    }
    return y;
}

template <class T>
std::vector<T> radix7_block(const std::vector<T>& x) {
    const std::size_t n = x.size(), m = n / 7;
    const auto tt = odd_step_table<T>(7, n, true);
    const auto ct = odd_step_table<T>(7, n, false);
    std::vector<T> R[7];
    for (auto& row : R) row.resize(m);
    for (std::size_t k = 0; k < m; ++k) {
        const T* g = &x[7 * k];
        R[0][k] = g[3];
        R[1][k] = g[0] + g[6];
        R[2][k] = g[1] + g[5];
        R[3][k] = g[2] + g[4];
        const T d[3] = {g[0] - g[6], g[1] - g[5], g[2] - g[4]};
        for (int i = 0; i < 3; ++i) R[4 + i][k] = k % 2 == 1 ? -d[i] : d[i];
    }
    const T c1 = T(0.6234898018587335), c2 = T(-0.2225209339563144), c3 = T(-0.9009688679024191);
    const T s1 = T(0.4338837391175581), s2 = T(0.7818314824680298), s3 = T(0.9749279121818236);
    std::vector<T> y(n);
    y[0] = ((R[1][0] + R[2][0]) + R[3][0]) + R[0][0];
    y[m] = s1 * R[6][0] + (s2 * R[5][0] + s3 * R[4][0]);
    y[2 * m] = -((c1 * R[3][0] + (c3 * R[1][0] + c2 * R[2][0])) + R[0][0]);
    y[3 * m] = -(s3 * R[6][0] + (s1 * R[5][0] - s2 * R[4][0]));
    y[4 * m] = ((c3 * R[2][0] + c1 * R[1][0]) + c2 * R[3][0]) + R[0][0];
    y[5 * m] = s2 * R[6][0] + (s1 * R[4][0] - s3 * R[5][0]);
    y[6 * m] = -((c3 * R[3][0] + (c1 * R[2][0] + c2 * R[1][0])) + R[0][0]);
    for (std::size_t j = 1; j < m; ++j) {
        const std::size_t r = m - j;
        // Pairs 3, 2, 1 in row order.
        const Complex<T>* t = &tt[3 * (j - 1)];
        const Complex<T>* w = &ct[3 * (j - 1)];
        const T I = (t[0].re * R[4][r] + R[1][j]) * w[0].re;
        const T J = (t[1].re * R[5][r] + R[2][j]) * w[1].re;
        const T K = (t[2].re * R[6][r] + R[3][j]) * w[2].re;
        const T I2 = (t[0].im * R[1][j] + R[4][r]) * w[0].im;
        const T J2 = (t[1].im * R[2][j] + R[5][r]) * w[1].im;
        const T K2 = (t[2].im * R[3][j] + R[6][r]) * w[2].im;
        const T z = R[0][j];
        y[j] = ((I + J) + K) + z;
        y[2 * m - j] = T(2) * (s1 * K2 + (s2 * J2 + s3 * I2)) - y[j];
        y[2 * m + j] = T(-2) * ((c1 * K + (c3 * I + c2 * J)) + z) - y[2 * m - j];
        y[4 * m - j] = T(-2) * (s3 * K2 + (s1 * J2 - s2 * I2)) - y[2 * m + j];
        y[4 * m + j] = T(2) * (((c3 * J + c1 * I) + c2 * K) + z) - y[4 * m - j];
        y[6 * m - j] = T(2) * (s2 * K2 + (s1 * I2 - s3 * J2)) - y[4 * m + j];
        y[6 * m + j] = T(-2) * ((c3 * K + (c1 * J + c2 * I)) + z) - y[6 * m - j];
    }
    return y;
}

// The radix-6 step: the fold of radix 2, the sums through the radix-3 DCT-II
// step (its exact block above), the differences through the portable radix-3
// DCT-IV step over the same pass-through inner executor.
template <class T>
std::vector<T> radix6_block(const std::vector<T>& x) {
    const std::size_t n = x.size(), h = n / 2;
    std::vector<T> u(h), v(h);
    for (std::size_t i = 0; i < h; ++i) {
        u[i] = x[i] + x[n - 1 - i];
        v[i] = x[i] - x[n - 1 - i];
    }
    const auto even = radix3_block(u);
    const auto odd_step = ok(make_portable_dct4_radix3<T>(h, pass<T>(h / 3)));
    EXPECT_TRUE(odd_step->execute(v));
    std::vector<T> y(n);
    for (std::size_t k = 0; k < h; ++k) {
        y[2 * k] = even[k];
        y[2 * k + 1] = v[k];
    }
    return y;
}

template <class T>
std::vector<T> dst2_radix3_block(const std::vector<T>& x) {
    const std::size_t n = x.size(), m = n / 3;
    // Points 2 pi q / (12N) from an argument formed in 64-bit and rounded once.
    auto point = [n](std::uint64_t q) {
        const double a = (-2.0 * static_cast<double>(q)) / static_cast<double>(12 * n);
        const auto sc = sincospi(static_cast<T>(a));
        return Complex<T>{sc.cos, -sc.sin};
    };
    std::vector<T> P(m), Q(m), R(m);
    for (std::size_t k = 0; k < m; ++k) {
        const std::uint64_t j0 = 6 * k + 3;
        const auto w1 = point(j0), w2 = point(4 * n - j0), w3 = point(4 * n + j0);
        const T a = x[k], b = x[2 * m - 1 - k], c = x[2 * m + k];
        P[k] = (a - b) + c;
        Q[k] = w1.re * a + (w3.re * c - w2.re * b);
        const T s = w1.im * a + (w2.im * b + w3.im * c);
        R[k] = k % 2 == 1 ? -s : s;
    }
    std::vector<T> y(n);
    for (std::size_t t = 0; t < m; ++t) y[3 * t + 2] = P[t];
    for (std::size_t t = 0; t + 1 < m; ++t) y[3 * t + 1] = Q[t] - R[m - 2 - t];
    y[3 * m - 2] = Q[m - 1];
    for (std::size_t s = 1; s < m; ++s) y[3 * s] = Q[s - 1] + R[m - 1 - s];
    y[0] = R[m - 1];
    return y;
}

template <class T>
std::vector<T> dst2_split_radix_block(const std::vector<T>& x) {
    std::vector<T> z(x);
    for (std::size_t j = 1; j < z.size(); j += 2) z[j] = -z[j];
    auto y = split_radix_block(z);
    std::reverse(y.begin(), y.end());
    return y;
}

template <class T>
struct Exact {
    std::string name;
    std::function<ExecutorHandle<T>()> build;
    std::size_t n;
    std::vector<T> (*block)(const std::vector<T>&);
};

// The portable split radix itself: on an AVX2/FMA processor the constructor
// builds the vectorised twin, which rounds differently.
template <class T>
ExecutorHandle<T> portable_split_radix(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter) {
    auto s = Dct2SplitRadix<T>::create(n, std::move(half), std::move(quarter));
    if (!s) ADD_FAILURE() << dct_error_message(s.error());
    return s ? std::make_shared<const Dct2SplitRadix<T>>(std::move(*s)) : nullptr;
}

template <class T>
std::vector<Exact<T>> exact_cases() {
    return {
        {"split radix 256", [] { return portable_split_radix<T>(256, pass<T>(128), pass<T>(64)); }, 256,
         &split_radix_block<T>},
        {"split radix 4", [] { return ok(make_dct2_split_radix<T>(4, pass<T>(2), pass<T>(1))); }, 4,
         &split_radix_block<T>},
        {"radix 2 of 120", [] { return ok(make_portable_dct2_mixed_radix2<T>(120, pass<T>(60), pass<T>(60))); }, 120,
         &radix2_block<T>},
        {"radix 2 of 2002",
         [] { return ok(make_portable_dct2_mixed_radix2<T>(2002, pass<T>(1001), pass<T>(1001))); }, 2002,
         &radix2_block<T>},
        {"radix 3 of 120", [] { return ok(test::portable_mixed_radix<T, 3>(120, pass<T>(40))); }, 120, &radix3_block<T>},
        {"radix 5 of 120", [] { return ok(test::portable_mixed_radix<T, 5>(120, pass<T>(24))); }, 120, &radix5_block<T>},
        {"radix 5 of 1000", [] { return ok(test::portable_mixed_radix<T, 5>(1000, pass<T>(200))); }, 1000,
         &radix5_block<T>},
        {"radix 7 of 140", [] { return ok(test::portable_mixed_radix<T, 7>(140, pass<T>(20))); }, 140, &radix7_block<T>},
        {"radix 6 of 120", [] { return ok(make_portable_dct2_mixed_radix6<T>(120, pass<T>(20), pass<T>(20))); }, 120,
         &radix6_block<T>},
        {"radix 6 of 6", [] { return ok(make_portable_dct2_mixed_radix6<T>(6, pass<T>(1), pass<T>(1))); }, 6,
         &radix6_block<T>},
        {"DST-II radix 3 of 60", [] { return ok(make_dst2_radix3<T>(pass<T>(20))); }, 60, &dst2_radix3_block<T>},
        {"DST-II radix 3 of 3", [] { return ok(make_dst2_radix3<T>(pass<T>(1))); }, 3, &dst2_radix3_block<T>},
        {"DST-II split radix 64",
         [] {
             return std::make_shared<const Dst2SplitRadix<T>>(
                 std::move(*Dct2SplitRadix<T>::create(64, pass<T>(32), pass<T>(16))), 64);
         },
         64,
         &dst2_split_radix_block<T>},
    };
}

// Random values, then +0 everywhere, then zeros whose sign alternates: the
// zero blocks pin which outputs come out as -0 (a sign change is an exact
// negation, not a subtraction from zero).
template <class T>
std::vector<std::vector<T>> exact_inputs(std::size_t n) {
    std::vector<T> mixed_zeros(n);
    for (std::size_t i = 0; i < n; ++i) mixed_zeros[i] = i % 2 == 1 ? T(-0.0) : T(0.0);
    return {test::random_signal<T>(n, 3), std::vector<T>(n, T(0)), mixed_zeros};
}

TYPED_TEST(Dct2FidelityTest, DecompositionsGiveExactBits) {
    using T = TypeParam;
    for (const auto& c : exact_cases<T>()) {
        SCOPED_TRACE(c.name);
        const auto ex = c.build();
        ASSERT_TRUE(ex);
        ASSERT_EQ(ex->length(), c.n);
        // Pinned bits are the portable executors'; the vectorised twins that
        // the constructors build on AVX2/FMA processors have their own tests.
        if (ex->describe().starts_with("Avx")) continue;
        std::vector<T> buffer;
        std::vector<T> want;
        for (const auto& x : exact_inputs<T>(c.n)) {
            buffer.insert(buffer.end(), x.begin(), x.end());
            const auto y = c.block(x);
            want.insert(want.end(), y.begin(), y.end());
        }
        std::vector<T> out(buffer.size(), T(7));
        ASSERT_TRUE(ex->execute_out_of_place(buffer, out));
        EXPECT_EQ(first_bit_difference(out, want), "") << "out of place";
        ASSERT_TRUE(ex->execute(buffer));
        EXPECT_EQ(first_bit_difference(buffer, want), "") << "in place";
    }
}

// ---------------------------------------------------------------------------
// Radix 9, 11 and 13, one symmetric pair of each group at a time.

// The butterfly of one radix: output row q = 1..h of the coefficients of the
// rotated sums (y[2qm + k]) and of the rotated differences (y[2qm - k]), by
// distance u = 1..h from the middle of a group.
template <class T>
struct OddButterfly {
    std::size_t p;
    std::vector<std::vector<T>> cos_rows;
    std::vector<std::vector<T>> sin_rows;
};

template <class T>
OddButterfly<T> radix9() {
    const T c1 = T(0.9396926207859083), c2 = T(0.766044443118978), c4 = T(0.17364817766693041);
    const T s1 = T(0.3420201433256687), s2 = T(0.6427876096865393), s3 = T(0.8660254037844386),
            s4 = T(0.984807753012208);
    const T h = T(0.5);
    return {9,
            {{c2, c4, -h, -c1}, {c4, -c1, -h, c2}, {-h, -h, T(1), -h}, {-c1, c2, -h, c4}},
            {{s1, s2, s3, s4}, {s3, s3, T(0), -s3}, {s4, -s1, -s3, s2}, {s2, -s4, s3, -s1}}};
}

template <class T>
OddButterfly<T> radix11() {
    const T c1 = T(0.9594929736144974), c2 = T(0.8412535328311812), c3 = T(0.6548607339452851),
            c4 = T(0.4154150130018864), c5 = T(0.142314838273285);
    const T s1 = T(0.2817325568414297), s2 = T(0.5406408174555976), s3 = T(0.7557495743542583),
            s4 = T(0.9096319953545183), s5 = T(0.9898214418809327);
    return {11,
            {{c2, c4, -c5, -c3, -c1},
             {c4, -c3, -c1, -c5, c2},
             {-c5, -c1, c4, c2, -c3},
             {-c3, -c5, c2, -c1, c4},
             {-c1, c2, -c3, c4, -c5}},
            {{s1, s2, s3, s4, s5},
             {s3, s5, s2, -s1, -s4},
             {s5, s1, -s4, -s2, s3},
             {s4, -s3, -s1, s5, -s2},
             {s2, -s4, s5, -s3, s1}}};
}

template <class T>
OddButterfly<T> radix13() {
    const T c1 = T(0.8854560256532099), c2 = T(0.5680647467311558), c3 = T(0.12053668025532298),
            c4 = T(-0.35460488704253573), c5 = T(-0.7485107481711012), c6 = T(-0.970941817426052);
    const T s1 = T(0.23931566428755777), s2 = T(0.46472317204376856), s3 = T(0.6631226582407952),
            s4 = T(0.8229838658936565), s5 = T(0.9350162426854148), s6 = T(0.992708874098054);
    return {13,
            {{c1, c2, c3, c4, c5, c6},
             {c2, c4, c6, c5, c3, c1},
             {c3, c6, c4, c1, c2, c5},
             {c4, c5, c1, c3, c6, c2},
             {c5, c3, c2, c6, c1, c4},
             {c6, c1, c5, c2, c4, c3}},
            {{s1, s2, s3, s4, s5, s6},
             {s3, s6, s4, s1, -s2, -s5},
             {s5, s3, -s2, -s6, -s1, s4},
             {s6, -s1, -s5, s2, s4, -s3},
             {s4, -s5, s1, s3, -s6, s2},
             {s2, -s4, s6, -s5, s3, -s1}}};
}

// Expected block when only the pair at distance u of every group (u = 0: the
// middle value alone) carries input. The rotation of distance u uses the
// tangent and cosine of u k/N and u (m-k)/N, their arguments formed in the
// sample type from 2N (formed in 64-bit, rounded once), 2u k written as k + k
// for u = 1.
template <class T>
std::vector<T> single_pair_block(const OddButterfly<T>& bf, const std::vector<T>& x, std::size_t u) {
    const std::size_t p = bf.p, h = (p - 1) / 2, n = x.size(), m = n / p;
    std::vector<T> mid(m), sum(m), dif(m);
    for (std::size_t k = 0; k < m; ++k) {
        mid[k] = x[p * k + h];
        if (u == 0) continue;
        const T a = x[p * k + h - u], b = x[p * k + h + u];
        sum[k] = a + b;
        dif[k] = k % 2 == 1 ? -(a - b) : a - b;
    }
    std::vector<T> y(n);
    const auto cos_u = [&](std::size_t q) { return u == 0 ? T(0) : bf.cos_rows[q - 1][u - 1]; };
    const auto sin_u = [&](std::size_t q) { return u == 0 ? T(0) : bf.sin_rows[q - 1][u - 1]; };
    y[0] = mid[0] + sum[0];
    for (std::size_t q = 1; q <= h; ++q) {
        const T even = mid[0] + cos_u(q) * sum[0];
        y[2 * q * m] = q % 2 == 0 ? even : -even;
        const T odd = sin_u(q) * dif[0];
        y[(2 * q - 1) * m] = q % 2 == 1 ? odd : -odd;
    }
    const T two_n = static_cast<T>(2.0 * static_cast<double>(n));
    for (std::size_t k = 1; k < m; ++k) {
        T P = T(0), Q = T(0);
        if (u != 0) {
            const T kf = static_cast<T>(k), mk = static_cast<T>(m - k);
            const T num_k = u == 1 ? kf + kf : kf * static_cast<T>(2 * u);
            const T num_m = u == 1 ? mk + mk : mk * static_cast<T>(2 * u);
            const T tk = tanpi(num_k / two_n), tm = tanpi(num_m / two_n);
            const T ck = cospi(num_k / two_n), cm = cospi(num_m / two_n);
            P = (sum[k] + tk * dif[m - k]) * ck;
            Q = (sum[k] * tm + dif[m - k]) * cm;
        }
        T prev = mid[k] + P;
        y[k] = prev;
        for (std::size_t q = 1; q <= h; ++q) {
            prev = (q % 2 == 1 ? T(2) : T(-2)) * (sin_u(q) * Q) - prev;
            y[2 * q * m - k] = prev;
            prev = (q % 2 == 0 ? T(2) : T(-2)) * (mid[k] + cos_u(q) * P) - prev;
            y[2 * q * m + k] = prev;
        }
    }
    return y;
}

TYPED_TEST(Dct2FidelityTest, OddRadixButterfliesGiveExactValuesPairByPair) {
    using T = TypeParam;
    const std::size_t m = 12;
    struct Radix {
        OddButterfly<T> bf;
        std::function<PlanResult<T>(std::uint64_t, ExecutorHandle<T>)> make;
    };
    const Radix radices[] = {
        {radix9<T>(), [](std::uint64_t n, ExecutorHandle<T> in) { return test::portable_mixed_radix<T, 9>(n, in); }},
        {radix11<T>(), [](std::uint64_t n, ExecutorHandle<T> in) { return test::portable_mixed_radix<T, 11>(n, in); }},
        {radix13<T>(), [](std::uint64_t n, ExecutorHandle<T> in) { return test::portable_mixed_radix<T, 13>(n, in); }},
    };
    for (const auto& r : radices) {
        const std::size_t p = r.bf.p, h = (p - 1) / 2, n = p * m;
        const auto ex = ok(r.make(n, pass<T>(m)));
        ASSERT_TRUE(ex);
        const auto noise = test::random_signal<T>(n, static_cast<unsigned>(p));
        for (std::size_t u = 0; u <= h; ++u) {
            SCOPED_TRACE("radix " + std::to_string(p) + ", distance " + std::to_string(u));
            std::vector<T> x(n, T(0));
            for (std::size_t k = 0; k < m; ++k) {
                if (u == 0) {
                    x[p * k + h] = noise[p * k + h];
                } else {
                    x[p * k + h - u] = noise[p * k + h - u];
                    x[p * k + h + u] = noise[p * k + h + u];
                }
            }
            const auto want = single_pair_block(r.bf, x, u);
            std::vector<T> y(n);
            ASSERT_TRUE(ex->execute_out_of_place(x, y));
            // Value equality: a sum whose terms all vanish may be +0 or -0.
            for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(y[i], want[i]) << "output " << i;
        }
    }
}

}  // namespace
}  // namespace kelto
