#include "type4/fft_even.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "checked.h"
#include "fft_executor.h"
#include "fft_failure.h"
#include "panic.h"
#include "trig.h"

namespace kelto {

template <class T>
PlanResult<T> make_dct4_fft_even(ComplexFftHandle<T> fft) {
    if (!fft) panic("Dct4FftEven needs a complex FFT, got none");
    assert_eq(static_cast<std::uint64_t>(fft->direction()), static_cast<std::uint64_t>(Direction::Forward),
              "Dct4FftEven requires a forward FFT, but an inverse FFT was provided");
    const std::uint64_t n = fft->length();
    const std::uint64_t fs = fft->scratch_length();
    if (n % 2 != 0) panic("Dct4FftEven size must be even. Got " + std::to_string(n));
    if (n == 0) panic("Dct4FftEven size must be at least 2. Got 0");

    // 3N twiddles and 4N + 2fs samples of scratch.
    std::optional<std::uint64_t> total = checked_mul(n, 4);
    const std::optional<std::uint64_t> fft_reals = checked_mul(fs, 2);
    if (total && fft_reals) total = checked_add(*total, *fft_reals);
    if (!total || !fft_reals) return std::unexpected(DctError::size_overflow(n, fs));

    // The table is built once per plan; running out of memory for it is the
    // process's allocation failure.
    auto twiddles = AlignedBuffer<Complex<T>>::zeroed_or_throw(3 * n);
    // Angles formed in double from the integers; 4.0 * N and 8.0 * N are the
    // exact doubles of 4N and 8N.
    const double four_n = 4.0 * static_cast<double>(n);
    const double eight_n = 8.0 * static_cast<double>(n);
    auto entry = [](double t) {
        const auto sc = sincospi(static_cast<T>(t));
        return Complex<T>{sc.cos, sc.sin};
    };
    for (std::uint64_t k = 0; k < n; ++k) twiddles[k] = entry((static_cast<double>(k) * -2.0) / four_n);
    for (std::uint64_t k = 0; k < n; ++k) twiddles[n + k] = entry((static_cast<double>(3 * k) * -2.0) / four_n);
    for (std::uint64_t k = 0; k < n; ++k)
        twiddles[2 * n + k] = entry((static_cast<double>(2 * k + 1) * -2.0) / eight_n);

    return ExecutorHandle<T>(std::make_shared<const Dct4FftEven<T>>(std::move(twiddles), std::move(fft), fs, n, *total));
}

template <class T>
Status Dct4FftEven<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    const std::uint64_t n = len_;
    auto [pq_reals, rest] = split_scratch(scratch, 4 * n);
    const std::span<Complex<T>> pq = as_complex(pq_reals, 2 * n);
    const std::span<Complex<T>> fft_scratch = as_complex(rest, fft_scratch_len_);
    Complex<T>* p = pq.data();
    Complex<T>* q = pq.data() + n;
    const Complex<T>* tw1 = twiddles_.data();
    const Complex<T>* tw2 = twiddles_.data() + n;
    const Complex<T>* tw3 = twiddles_.data() + 2 * n;

    // P = (a + ib) e^(-i pi k / 2N), Q = (a - ib) e^(-3i pi k / 2N), with
    // a = x[k], b = x[N-1-k]; the whole block is read before y is written.
    for (std::uint64_t k = 0; k < n; ++k) {
        const T a = x[k];
        const T b = x[n - 1 - k];
        const Complex<T> t1 = tw1[k];
        const Complex<T> t2 = tw2[k];
        p[k] = {a * t1.re - b * t1.im, a * t1.im + b * t1.re};
        q[k] = {a * t2.re + b * t2.im, a * t2.im - b * t2.re};
    }

    if (auto st = as_fft_failure(fft_->execute_with_scratch(pq, fft_scratch)); !st) return st;

    for (std::uint64_t k = 0; k < n; ++k) {
        const Complex<T> v = k % 2 == 0 ? p[k / 2] : q[(k - 1) / 2];
        const Complex<T> t3 = tw3[k];
        y[k] = (v.re * t3.re - v.im * t3.im) * T(0.5);
    }
    return {};
}

template class Dct4FftEven<float>;
template class Dct4FftEven<double>;
template PlanResult<float> make_dct4_fft_even<float>(ComplexFftHandle<float>);
template PlanResult<double> make_dct4_fft_even<double>(ComplexFftHandle<double>);

}  // namespace kelto
