// The FFT engine behind one adaptor. Every FFT-based executor asks here for
// its Fourier transform object at plan time and runs it with its own scratch.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "complex.h"
#include "error.h"

namespace kelto {

enum class Direction : std::uint8_t { Forward = 0, Inverse = 1 };

// Complex FFT of one length and direction, unnormalised. A buffer of k*n
// values holds k transforms.
template <class T>
class ComplexFft {
public:
    virtual ~ComplexFft() = default;
    virtual Status execute_with_scratch(std::span<Complex<T>> buffer, std::span<Complex<T>> scratch) const = 0;
    virtual Direction direction() const = 0;
    virtual std::uint64_t length() const = 0;
    // In complex values.
    virtual std::uint64_t scratch_length() const = 0;
};

// Forward FFT of n reals into the n/2 + 1 non-redundant complex outputs.
// Input and output hold the same number k of transforms.
template <class T>
class RealToComplexFft {
public:
    virtual ~RealToComplexFft() = default;
    virtual Status execute_with_scratch(std::span<const T> input, std::span<Complex<T>> output,
                                        std::span<Complex<T>> scratch) const = 0;
    virtual std::uint64_t length() const = 0;
    // In complex values.
    virtual std::uint64_t scratch_length() const = 0;
};

template <class T>
using ComplexFftHandle = std::shared_ptr<const ComplexFft<T>>;
template <class T>
using RealToComplexFftHandle = std::shared_ptr<const RealToComplexFft<T>>;

// An engine refusal becomes `CantCreateUnderlyingFft` with the engine's text;
// `OutOfMemory` when the memory the engine would work in cannot be had.
template <class T>
DctResult<ComplexFftHandle<T>> make_complex_fft(std::uint64_t n, Direction direction);

template <class T>
DctResult<RealToComplexFftHandle<T>> make_real_fft(std::uint64_t n);

}  // namespace kelto
