// The portable spectrum multiplier and the choice of the multiplier that the
// FFT-based executors take at construction.
#include "spectrum_mul.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "avx/mul_f32.h"
#include "cpu_features.h"
#include "panic.h"

namespace kelto {

// The checks run in this order, so an empty spectrum stops before an empty output does. The
// returned end is min(spectrum_len, (n + 1) / 2). For n = 8 and a spectrum of 5 it is 4: pairs
// (1,7), (2,6) and (3,5) are looped, and index 4 is left to the caller's middle case. For n = 7 it
// is also 4, covering (1,6), (2,5) and (3,4).
std::size_t check_dct2_postprocess(std::size_t spectrum_len, std::size_t twiddle_len, std::size_t n) {
    if (twiddle_len < n)
        panic("dct2_postprocess: twiddle table of " + std::to_string(twiddle_len) +
              " values is shorter than the output of " + std::to_string(n));
    if (spectrum_len == 0) panic("dct2_postprocess: empty spectrum");
    if (spectrum_len < n / 2)
        panic("dct2_postprocess: spectrum of " + std::to_string(spectrum_len) +
              " values is shorter than half the output of " + std::to_string(n));
    if (n == 0) panic("dct2_postprocess: index 0 out of range for an empty output");
    // For even n the caller reads spectrum[n / 2], so the spectrum needs n / 2 + 1 values; n = 8
    // needs at least 5.
    if (n % 2 == 0 && spectrum_len <= n / 2)
        panic("dct2_postprocess: index " + std::to_string(n / 2) + " out of range for a spectrum of " +
              std::to_string(spectrum_len));
    return std::min(spectrum_len, (n + 1) / 2);
}

template <class T>
class ScalarSpectrumMultiplier final : public SpectrumMultiplier<T> {
public:
    // Each k in 1..end-1 fills two outputs from the same spectrum value f: output[k] is the real
    // part of twiddles[k]*f, and output[n-k] is the real part of f times the conjugate of
    // twiddles[n-k].
    void dct2_postprocess(std::span<const Complex<T>> spectrum, std::span<const Complex<T>> twiddles,
                          std::span<T> output) const override {
        const std::size_t n = output.size();
        const std::size_t end = check_dct2_postprocess(spectrum.size(), twiddles.size(), n);
        output[0] = twiddles[0].re * spectrum[0].re;
        // For even n the middle output keeps its own formula.
        if (n % 2 == 0) output[n / 2] = twiddles[n / 2].re * spectrum[n / 2].re;
        for (std::size_t k = 1; k < end; ++k) {
            const Complex<T> f = spectrum[k];
            const Complex<T> t = twiddles[k];
            const Complex<T> u = twiddles[n - k];
            output[k] = t.re * f.re - t.im * f.im;
            output[n - k] = f.re * u.re + f.im * u.im;
        }
    }

    // Writes in reverse order, output[n-1-k] = Re(a[k]*b[k]), for k below the shortest of a, b and
    // output. For example, n = 4 puts Re(a[0]*b[0]) in output[3]. Any lower outputs beyond that
    // count keep their old values.
    void dst2_postprocess(std::span<const Complex<T>> a, std::span<const Complex<T>> b,
                          std::span<T> output) const override {
        const std::size_t n = output.size();
        const std::size_t c = std::min({a.size(), b.size(), n});
        for (std::size_t k = 0; k < c; ++k) output[n - 1 - k] = a[k].re * b[k].re - a[k].im * b[k].im;
    }

    // output[k] is half of (input[k] + i*input[n-k]) times twiddles[k], pairing each value with
    // its mirror. Entry 0 has no mirror and is input[0]/2. Entries from the shortest span's length
    // onward are not written.
    void dct3_preprocess(std::span<const T> input, std::span<const Complex<T>> twiddles,
                         std::span<Complex<T>> output) const override {
        if (input.empty()) panic("dct3_preprocess: index 0 out of range for an empty input");
        if (output.empty()) panic("dct3_preprocess: index 0 out of range for an empty output");
        const std::size_t n = input.size();
        const T half = T(0.5);
        output[0] = {input[0] * half, T(0)};
        const std::size_t count = std::min({n, twiddles.size(), output.size()});
        for (std::size_t k = 1; k < count; ++k) {
            const T x = input[k];
            const T y = input[n - k];
            const Complex<T> t = twiddles[k];
            output[k] = {half * (x * t.re - y * t.im), half * (x * t.im + y * t.re)};
        }
    }

    void dst3_preprocess(std::span<const T> input, std::span<const Complex<T>> twiddles,
                         std::span<Complex<T>> output) const override {
        if (input.empty()) panic("dst3_preprocess: index 0 out of range for an empty input");
        if (output.empty()) panic("dst3_preprocess: index 0 out of range for an empty output");
        const std::size_t n = input.size();
        const T half = T(0.5);
        output[0] = {input[n - 1] * half, T(0)};
        // k runs up to n - 1 at most: x[k - 1] and x[n - 1 - k] stay inside the input.
        const std::size_t last = std::min({n - 1, twiddles.empty() ? 0 : twiddles.size() - 1, output.size() - 1});
        for (std::size_t k = 1; k <= last; ++k) {
            const T x = input[n - 1 - k];
            const T y = input[k - 1];
            const Complex<T> t = twiddles[k];
            output[k] = {half * (x * t.re - y * t.im), half * (x * t.im + y * t.re)};
        }
    }
};

namespace {

// The one 32-bit multiplier of the process, chosen on first use.
const SpectrumMultiplierHandle<float>& select_spectrum_mul_f32() {
    // A function-local static is initialised once, even under concurrent first calls, so every
    // float executor receives the same multiplier.
    static const SpectrumMultiplierHandle<float> chosen =
        cpu_has_avx2_fma() ? make_avx_spectrum_multiplier_f32()
                           : SpectrumMultiplierHandle<float>(std::make_shared<ScalarSpectrumMultiplier<float>>());
    return chosen;
}

}  // namespace

template <class T>
SpectrumMultiplierHandle<T> make_scalar_spectrum_multiplier() {
    return std::make_shared<ScalarSpectrumMultiplier<T>>();
}

template <>
SpectrumMultiplierHandle<double> make_spectrum_multiplier<double>() {
    return make_scalar_spectrum_multiplier<double>();
}

// Returns a copy of the shared handle rather than building a new multiplier per executor.
template <>
SpectrumMultiplierHandle<float> make_spectrum_multiplier<float>() {
    return select_spectrum_mul_f32();
}

// Explicit instantiations put the float and double definitions in this file, so callers of the
// header's factory declarations link to them.
template class ScalarSpectrumMultiplier<float>;
template class ScalarSpectrumMultiplier<double>;
template SpectrumMultiplierHandle<float> make_scalar_spectrum_multiplier<float>();
template SpectrumMultiplierHandle<double> make_scalar_spectrum_multiplier<double>();

}  // namespace kelto
