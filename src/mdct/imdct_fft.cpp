/*
 * Builds and runs the FFT-based IMDCT executor. make_imdct_fft checks the length and plans a
 * forward complex FFT of N/2. It sizes the scratch as N samples for the complex work buffer plus
 * twice the FFT's complex scratch, and precomputes N/2 twiddles. For each block, the executor
 * pre-twiddles coefficient pairs into that buffer, runs the FFT on it in place using the scratch
 * tail, and post-twiddles into the 2N outputs. Engine failures while running pass through
 * as_fft_failure.
 */
#include "mdct/imdct_fft.h"

#include <memory>
#include <optional>
#include <utility>

#include "checked.h"
#include "fft_executor.h"
#include "fft_failure.h"
#include "trig.h"

namespace kelto {

template <class T>
PlanResult<T> make_imdct_fft(std::uint64_t n) {
    // N = 2 is even but still fails here, reporting the multiple 4.
    if (n < 4) return std::unexpected(DctError::invalid_size_multiplier(n, 4));
    if (n % 2 != 0) return std::unexpected(DctError::invalid_size_multiplier(n, 2));
    // Frames of 2N values must be countable before an FFT is asked for.
    if (!checked_mul(n, 2)) return std::unexpected(DctError::size_overflow(n, 0));
    const std::uint64_t h = n / 2;
    auto fft = make_complex_fft<T>(h, Direction::Forward);
    if (!fft) return std::unexpected(std::move(fft.error()));
    // The FFT's scratch is counted in complex values, so it takes twice as many samples. With N =
    // 8 and an FFT scratch of 3, total is 3 * 2 + 8 = 14.
    const std::uint64_t fs = (*fft)->scratch_length();
    std::optional<std::uint64_t> total = checked_mul(fs, 2);
    if (total) total = checked_add(*total, n);
    if (!total) return std::unexpected(DctError::size_overflow(n, fs));

    // Built once per plan; running out of memory for it is the process's
    // allocation failure. Angles in double, narrowed for 32-bit samples.
    auto twiddles = AlignedBuffer<Complex<T>>::zeroed_or_throw(h);
    // For N = 8, t = i/8 + 1/64, so i = 0 gives the angle pi/64 and i = 3 gives 25pi/64.
    const double step = 1.0 / static_cast<double>(n);
    const double offset = 1.0 / (8.0 * static_cast<double>(n));
    for (std::uint64_t i = 0; i < h; ++i) {
        const double t = static_cast<double>(i) * step + offset;
        twiddles[i] = {static_cast<T>(cospi(t)), static_cast<T>(sinpi(t))};
    }
    return ExecutorHandle<T>(std::make_shared<const ImdctFft<T>>(std::move(twiddles), std::move(*fft), n, fs, *total));
}

template <class T>
Status ImdctFft<T>::execute(std::span<T>) const {
    // The output is twice as long as the input, so no single buffer can serve as both.
    return std::unexpected(DctError::invalid_size_multiplier(len_, 2 * len_));
}

template <class T>
Status ImdctFft<T>::execute_with_scratch(std::span<T>, std::span<T>) const {
    return std::unexpected(DctError::invalid_size_multiplier(len_, 2 * len_));
}

template <class T>
Status ImdctFft<T>::execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                                      std::span<T> scratch) const {
    const std::uint64_t n = len_;
    const std::uint64_t frame = 2 * n;
    if (input.size() % n != 0) return std::unexpected(DctError::invalid_size_multiplier(input.size(), n));
    if (output.size() % frame != 0) return std::unexpected(DctError::invalid_size_multiplier(output.size(), frame));
    // Input and output must hold the same number of blocks. With N = 4, 8 inputs and 8 outputs
    // pass both modulus checks but fail here with (8, 16).
    if (input.size() / n != output.size() / frame)
        return std::unexpected(DctError::invalid_size_multiplier(output.size(), 2 * input.size()));
    if (scratch.size() < scratch_len_)
        return std::unexpected(DctError::invalid_scratch_size(scratch_len_, scratch.size()));
    // Empty input passes the checks only together with empty output, and it returns before the
    // scratch is split.
    if (input.empty()) return {};

    const std::uint64_t h = n / 2;
    // The first N samples are viewed as the h complex values of c. The rest, viewed as
    // fft_scratch_ complex values, is the FFT's scratch.
    auto [c_reals, rest] = split_scratch(scratch, n);
    const std::span<Complex<T>> c = as_complex(c_reals, h);
    const std::span<Complex<T>> fft_scratch = as_complex(rest, fft_scratch_);
    const Complex<T>* tw = twiddles_.data();
    const std::size_t blocks = input.size() / n;
    for (std::size_t b = 0; b < blocks; ++b) {
        const T* x = input.data() + b * n;
        T* y = output.data() + b * frame;
        // c[j] = -(a + ib) e^(-i theta_j), a the even coefficients ascending,
        // b the odd ones descending from the end.
        for (std::uint64_t j = 0; j < h; ++j) {
            // For N = 8, j = 1 pairs x[2] with x[5].
            const T a = x[2 * j];
            const T bv = x[n - 1 - 2 * j];
            const Complex<T> t = tw[j];
            c[j] = {-(a * t.re + bv * t.im), a * t.im - bv * t.re};
        }
        // The FFT works in place on c. On failure, earlier blocks stay written and this block's
        // frame is untouched.
        if (auto st = as_fft_failure(fft_->execute_with_scratch(c, fft_scratch)); !st) return st;
        // D = F[k] e^(-i theta_k); A = Re D and B = -Im D land in four
        // mirrored places, every output written exactly once.
        for (std::uint64_t k = 0; k < h; ++k) {
            const Complex<T> f = c[k];
            const Complex<T> t = tw[k];
            const T a = f.re * t.re + f.im * t.im;
            const T bv = f.re * t.im - f.im * t.re;
            y[n + h - 1 - 2 * k] = a;
            // The branch splits k at h/2. For N = 8 (h = 4), k = 1 writes y[9], y[14], y[6] and
            // y[1], and k = 3 writes y[5], y[2], y[10] and y[13]. Over k = 0..3, the writes cover
            // indices 0..15 once each.
            if (2 * k < h) {
                y[n + h + 2 * k] = a;
                y[h + 2 * k] = bv;
                y[h - 1 - 2 * k] = -bv;
            } else {
                y[2 * k - h] = -a;
                y[h + 2 * k] = bv;
                y[2 * n + h - 1 - 2 * k] = bv;
            }
        }
    }
    return {};
}

template class ImdctFft<float>;
template class ImdctFft<double>;
template PlanResult<float> make_imdct_fft<float>(std::uint64_t);
template PlanResult<double> make_imdct_fft<double>(std::uint64_t);

}  // namespace kelto
