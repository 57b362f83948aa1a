/*
 * Computes an odd-length DCT-IV from one real-to-complex FFT of the same length. The factory
 * rejects a missing FFT or an even length and sizes the scratch with overflow-checked arithmetic.
 * transform_block permutes the input, runs the FFT into half a spectrum and completes it by
 * conjugate symmetry. It then reads each output pair from one bin, scaled by sqrt(1/2) with
 * alternating signs.
 */
#include "type4/fft.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "checked.h"
#include "complex.h"
#include "fft_executor.h"
#include "fft_failure.h"
#include "panic.h"

namespace kelto {
namespace {

// sqrt(1/2) in the sample precision.
template <class T>
constexpr T kHalfSqrt2 = static_cast<T>(0.7071067811865476);

}  // namespace

template <class T>
PlanResult<T> make_dct4_odd(RealToComplexFftHandle<T> fft) {
    if (!fft) panic("Dct4Odd needs a real FFT, got none");
    const std::uint64_t n = fft->length();
    const std::uint64_t fs = fft->scratch_length();
    if (n % 2 == 0) panic("Dct4Odd size must be odd. Got " + std::to_string(n));
    // The reorder walks indices up to 4N; the scratch is 3N + 2h + 2 + 2fs.
    std::optional<std::uint64_t> total = checked_mul(n, 4);
    // The 4N product only proves the reorder indices fit; 3N then starts the scratch sum. For N =
    // 7 and fs = 5 this gives 21 + 6 + 2 + 10 = 39.
    if (total) total = checked_mul(n, 3);
    if (total) total = checked_add(*total, n & ~std::uint64_t{1});
    if (total) total = checked_add(*total, 2);
    const std::optional<std::uint64_t> fft_reals = checked_mul(fs, 2);
    if (total && fft_reals) total = checked_add(*total, *fft_reals);
    // Any overflow, including in 2fs, returns an error instead of panicking.
    if (!total || !fft_reals) return std::unexpected(DctError::size_overflow(n, fs));
    return ExecutorHandle<T>(std::make_shared<const Dct4Odd<T>>(std::move(fft), fs, n, *total));
}

template <class T>
Status Dct4Odd<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    const std::uint64_t n = len_;
    const std::uint64_t h = n / 2;
    auto [u, rest] = split_scratch(scratch, n);
    auto [v_reals, rest2] = split_scratch(rest, 2 * h + 2);
    auto [w_reals, z_reals] = split_scratch(rest2, 2 * n);
    const std::span<Complex<T>> v = as_complex(v_reals, h + 1);
    const std::span<Complex<T>> w = as_complex(w_reals, n);
    const std::span<Complex<T>> z = as_complex(z_reals, fft_scratch_len_);

    // U[i] = e(h + 4i), e the quarter-wave symmetric extension of x with
    // period 4N: x, then x reversed and negated, x negated, x reversed. The
    // whole block is read here, before any output is written.
    const std::uint64_t four_n = 4 * n;
    for (std::uint64_t i = 0; i < n; ++i) {
        // For N = 5, h = 2: m = 2, 6, 10, 14, 18 reads x[2], -x[3], -x[0], -x[4], x[1]. Since h <
        // 4N, one subtraction suffices; for N = 9 the last m, 36, wraps to 0.
        std::uint64_t m = h + 4 * i;
        if (m >= four_n) m -= four_n;
        T value;
        if (m < n) {
            value = x[m];
        } else if (m < 2 * n) {
            value = -x[2 * n - 1 - m];
        } else if (m < 3 * n) {
            value = -x[m - 2 * n];
        } else {
            value = x[four_n - 1 - m];
        }
        u[i] = value;
    }

    if (auto st = as_fft_failure(fft_->execute_with_scratch(std::span<const T>(u), v, z)); !st) return st;

    w[0] = v[0];
    // Bins above h are conjugates; for N = 5, w[4] = conj(v[1]) and w[3] = conj(v[2]).
    for (std::uint64_t j = 1; j <= h; ++j) {
        w[j] = v[j];
        w[n - j] = {v[j].re, -v[j].im};
    }

    const T s = kHalfSqrt2<T>;
    // The mirrored outputs take sign +1 when N % 4 == 1 and -1 when N % 4 == 3.
    const T s0 = n % 4 == 1 ? T(1) : T(-1);
    const std::uint64_t quarter = n / 4;
    // For N = 7, quarter = 1, so t = 0 fills y[0], y[1], y[5] and y[6], and the tail fills y[2] to
    // y[4].
    for (std::uint64_t t = 0; t < quarter; ++t) {
        const T sigma_s = t % 2 == 0 ? s : -s;
        const T mirrored = s0 * sigma_s;
        const Complex<T> a = w[4 * t + 1];
        const Complex<T> b = w[4 * t + 3];
        y[2 * t] = sigma_s * (a.re + a.im);
        y[2 * t + 1] = sigma_s * (b.im - b.re);
        y[n - 2 - 2 * t] = mirrored * (b.re + b.im);
        y[n - 1 - 2 * t] = mirrored * (a.re - a.im);
    }
    const T sigma_s = quarter % 2 == 0 ? s : -s;
    // For N = 5 the loop leaves only y[2], which comes from the DC bin.
    if (n % 4 == 1) {
        y[h] = sigma_s * w[0].re;
    } else {
        const Complex<T> c = w[n - 2];
        y[h - 1] = sigma_s * (c.re + c.im);
        y[h + 1] = sigma_s * (c.im - c.re);
        y[h] = -sigma_s * w[0].re;
    }
    return {};
}

template class Dct4Odd<float>;
template class Dct4Odd<double>;
template PlanResult<float> make_dct4_odd<float>(RealToComplexFftHandle<float>);
template PlanResult<double> make_dct4_odd<double>(RealToComplexFftHandle<double>);

}  // namespace kelto
