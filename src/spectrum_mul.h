// Twiddle steps around the FFT of the FFT-based DCT-II, DST-II, DCT-III and
// DST-III executors. Stateless; the tables belong to the executors.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "complex.h"

namespace kelto {

template <class T>
class SpectrumMultiplier {
public:
    virtual ~SpectrumMultiplier() = default;
    virtual void dct2_postprocess(std::span<const Complex<T>> spectrum, std::span<const Complex<T>> twiddles,
                                  std::span<T> output) const = 0;
    virtual void dst2_postprocess(std::span<const Complex<T>> a, std::span<const Complex<T>> b,
                                  std::span<T> output) const = 0;
    virtual void dct3_preprocess(std::span<const T> input, std::span<const Complex<T>> twiddles,
                                 std::span<Complex<T>> output) const = 0;
    virtual void dst3_preprocess(std::span<const T> input, std::span<const Complex<T>> twiddles,
                                 std::span<Complex<T>> output) const = 0;
};

// The preconditions of `dct2_postprocess`, shared by every variant (each
// failure is an internal stop). Returns the end of the loop over the output
// pairs (k, n - k), 1 <= k < end: below the middle, and never past the spectrum.
std::size_t check_dct2_postprocess(std::size_t spectrum_len, std::size_t twiddle_len, std::size_t output_len);

template <class T>
using SpectrumMultiplierHandle = std::shared_ptr<const SpectrumMultiplier<T>>;

// What an FFT-based executor takes at construction: a new portable multiplier
// for 64-bit samples, a reference to the one process-wide multiplier for
// 32-bit samples (vectorised where the processor allows).
template <class T>
SpectrumMultiplierHandle<T> make_spectrum_multiplier();

// The portable multiplier, whatever the processor.
template <class T>
SpectrumMultiplierHandle<T> make_scalar_spectrum_multiplier();

}  // namespace kelto
