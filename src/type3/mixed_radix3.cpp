/*
 * Builds and runs the length-3m DCT-III over an inner DCT-III of length m, and fills the twiddle
 * tables that the radix-5, 7 and 9 executors share. create checks that 3m fits, tabulates (cos pi
 * j/n, sin pi j/n) in double and asks for n plus the inner scratch. Each block is gathered into
 * three length-m blocks at the head of scratch and transformed there by one inner call. The result
 * is then corrected for the halved first inputs and interleaved into y.
 */
#include "type3/mixed_radix3.h"

#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

#include "avx/type3/butterflies.h"
#include "checked.h"
#include "cpu_features.h"
#include "panic.h"
#include "trig.h"

namespace kelto {

namespace {

constexpr const char* kThirdMismatch = "DCT-III Mixed-Radix-3 length DCTs must be third of DCT-III";

// sqrt(3)/2, the nearest value of T.
template <class T>
inline constexpr T kHalfSqrt3 = T(0.8660254037844386);

}  // namespace

template <class T>
DctResult<Dct3MixedRadix3<T>> Dct3MixedRadix3<T>::create(ExecutorHandle<T> inner) {
    const std::uint64_t m = inner->length();
    const auto n = checked_mul(m, 3);
    if (!n) return std::unexpected(DctError::size_overflow(m, 3));
    assert_eq(inner->length(), *n / 3, kThirdMismatch);
    // m = 0 would make a zero-length executor whose blocks never end.
    if (m == 0) panic("DCT-III mixed radix 3 cannot be built over a zero-length transform");

    auto table = AlignedBuffer<Complex<T>>::zeroed(m);
    if (!table) return std::unexpected(table.error());
    const double denom = 2.0 * static_cast<double>(*n);
    for (std::uint64_t j = 0; j < m; ++j) {
        // For entry j, t = 2j/(2n) = j/n; with m = 2 and n = 6, j = 1 gives (cos pi/6, sin pi/6).
        const double t = (2.0 * static_cast<double>(j)) / denom;
        const auto sc = sincospi(t);
        (*table)[j] = Complex<T>{static_cast<T>(sc.cos), static_cast<T>(sc.sin)};
    }

    Dct3MixedRadix3 out;
    out.twiddles_ = std::move(*table);
    // This is read while `inner` still holds the executor, because the next line moves it.
    out.inner_scratch_ = inner->scratch_length();
    out.inner_ = std::move(inner);
    out.n_ = *n;
    out.third_ = m;
    out.two_thirds_ = 2 * m;
    // Too large to express can never be met: saturate so allocation fails.
    out.total_scratch_ = checked_add(*n, out.inner_scratch_).value_or(std::numeric_limits<std::uint64_t>::max());
    return out;
}

template <class T>
Status Dct3MixedRadix3<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    const std::size_t n = n_;
    const std::size_t m = third_;
    const std::size_t m2 = two_thirds_;
    const T h = kHalfSqrt3<T>;
    if (scratch.size() < total_scratch_) panic("mixed-radix-3 DCT-III scratch is shorter than its layout");
    T* t0 = scratch.data();
    T* t1 = scratch.data() + m;
    T* t2 = scratch.data() + m2;
    const Complex<T>* tw = twiddles_.data();

    // 1. Gather: every read of x happens here.
    t0[0] = x[0] - x[m2];
    t1[0] = x[m2] * T(0.5) + x[0];
    t2[0] = x[m] * h;
    for (std::size_t j = 1; j < m; ++j) {
        const T p = x[m2 + j] + x[m2 - j];
        const T q = x[m2 + j] - x[m2 - j];
        // p and q combine the inputs mirrored around 2m; t0 keeps x[j] minus their sum.
        t0[j] = x[j] - p;
        const T a = p * T(0.5) + x[j];
        const T b = q * h;
        // (a, b) is rotated by pi j/n; the second component fills t2 from its end, so j = 1 lands
        // at t2[m - 1].
        t1[j] = a * tw[j].re + b * tw[j].im;
        t2[m - j] = a * tw[j].im - b * tw[j].re;
    }
    // The inner call overwrites each block's first value in place, so those values and x[0] are
    // saved now.
    const T x0 = x[0];
    const T e0 = t0[0];
    const T e1 = t1[0];
    const T e2 = t2[0];

    // 2. The three inner blocks in one call.
    if (auto r = inner_->execute_with_scratch(scratch.first(n), scratch.subspan(n, inner_scratch_)); !r) return r;

    // 3. Each inner block counted its first input half; add the other half back.
    const T c0 = e0 * T(0.5) - x0 * T(0.5);
    // Each inner block already holds half of its first value e; adding the other half and removing
    // x0/2 leaves x[0] at weight 1/2. For example, c1 = (x[2m]/2 + x0)/2 - x0/2 = x[2m]/4.
    const T c1 = e1 * T(0.5) - x0 * T(0.5);
    // t2[0] has no x[0] term, so nothing is removed from it.
    const T c2 = e2 * T(0.5);

    // 4. Radix-3 output; the sign alternates with k.
    for (std::size_t k = 0; k < m; ++k) {
        const bool odd = k % 2 == 1;
        const T t_1 = t1[k] + c1;
        // Negating the terms rather than the sum keeps an exact cancellation at +0: t2[k] = 1 and
        // c2 = -1 give -1 + 1 = +0.
        const T t_2 = odd ? -t2[k] + -c2 : t2[k] + c2;
        y[3 * k] = t_2 + t_1;
        y[3 * k + 1] = t0[k] + c0;
        y[3 * k + 2] = t_1 - t_2;
    }
    return {};
}

template <class T>
PlanResult<T> make_dct3_mixed_radix3(ExecutorHandle<T> inner) {
    // The overflow of 3m is checked here because the vectorised path never reaches create.
    if (cpu_has_avx2_fma()) {
        const auto n = checked_mul(inner->length(), 3);
        if (!n) return std::unexpected(DctError::size_overflow(inner->length(), 3));
        if constexpr (std::is_same_v<T, double>) return make_avx_dct3_mixed_radix3d(*n, std::move(inner));
        else return make_avx_dct3_mixed_radix3f(*n, std::move(inner));
    }
    auto state = Dct3MixedRadix3<T>::create(std::move(inner));
    if (!state) return std::unexpected(state.error());
    return std::make_shared<const Dct3MixedRadix3<T>>(std::move(*state));
}

template <class T>
DctResult<AlignedBuffer<Complex<T>>> type3_twiddles(std::uint64_t p, std::uint64_t n) {
    const std::uint64_t m = n / p;
    // These are integer halves: p = 5, 7, 9 give h = 2, 3, 4 rows, and m rounds n / p down.
    const std::uint64_t h = p / 2;
    const auto count = checked_mul(h, m);
    if (!count) return std::unexpected(DctError::size_overflow(h, m));
    auto table = AlignedBuffer<Complex<T>>::zeroed(*count);
    if (!table) return std::unexpected(table.error());
    // n < p gives m = 0 and a table with no entries.
    if (n < p) return table;
    const double denom = 2.0 * static_cast<double>(n);
    for (std::uint64_t e = 0; e < h; ++e) {
        const double f = static_cast<double>(p - 2 * e - 1);
        for (std::uint64_t i = 0; i < m; ++i) {
            // Example with p = 5 and n = 10: m = 2; e = 0, i = 1 gives t = 4/20, an angle of pi/5,
            // and e = 1 gives pi/10.
            const auto sc = sincospi((static_cast<double>(i) * f) / denom);
            (*table)[e * m + i] = Complex<T>{static_cast<T>(sc.cos), static_cast<T>(sc.sin)};
        }
    }
    return table;
}

template DctResult<AlignedBuffer<Complex<float>>> type3_twiddles<float>(std::uint64_t, std::uint64_t);
template DctResult<AlignedBuffer<Complex<double>>> type3_twiddles<double>(std::uint64_t, std::uint64_t);
template class Dct3MixedRadix3<float>;
template class Dct3MixedRadix3<double>;
template PlanResult<float> make_dct3_mixed_radix3<float>(ExecutorHandle<float>);
template PlanResult<double> make_dct3_mixed_radix3<double>(ExecutorHandle<double>);

}  // namespace kelto
