// DCT-II of any length through one real-to-complex FFT of the same length:
// the even-indexed samples ascending, then the odd-indexed descending, are
// transformed, and the half spectrum times e^(-i pi k / 2N) gives the outputs.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "aligned_buffer.h"
#include "complex.h"
#include "executor.h"
#include "fft_engine.h"
#include "planner.h"
#include "spectrum_fft_frame.h"
#include "spectrum_mul.h"

namespace kelto {

template <class T>
class Dct2Fft final : public SpectrumFftFrame<T, RealToComplexFftHandle<T>, Dct2Fft<T>> {
public:
    static DctResult<Dct2Fft> create(std::uint64_t n);

private:
    friend class BlockExecutor<T, Dct2Fft<T>>;

    Dct2Fft(AlignedBuffer<Complex<T>> twiddles, RealToComplexFftHandle<T> fft, SpectrumMultiplierHandle<T> multiplier,
            std::uint64_t length, std::uint64_t fft_scratch_length, std::uint64_t scratch_length)
        : SpectrumFftFrame<T, RealToComplexFftHandle<T>, Dct2Fft<T>>(std::move(twiddles), std::move(fft),
                                                                    std::move(multiplier), length,
                                                                    fft_scratch_length, scratch_length) {}

    // One block from `x` into `y` (which may be the same memory).
    Status transform_block(const T* x, T* y, std::span<T> scratch) const;
};

// The FFT-based DCT-II behind a new handle.
template <class T>
PlanResult<T> make_dct2_fft(std::uint64_t n);

}  // namespace kelto
