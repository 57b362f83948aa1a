#include "type2/dst_fft.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "checked.h"
#include "fft_executor.h"
#include "fft_failure.h"
#include "panic.h"
#include "spectrum_twiddles.h"

namespace kelto {

template <class T>
PlanResult<T> make_dst2_fft(std::uint64_t n) {
    // The 2n samples of the FFT buffer must be countable before an FFT is
    // asked for whose buffer could not exist.
    if (!checked_mul(n, 2)) return std::unexpected(DctError::size_overflow(n, 0));
    auto fft = make_complex_fft<T>(n, Direction::Forward);
    if (!fft) return std::unexpected(std::move(fft.error()));
    // Only an engine that plans length 0 gets here; no block has size 0.
    if (n == 0) panic("Dst2Fft: block size zero");

    auto twiddles = make_spectrum_twiddles<T>(n);
    if (!twiddles) return std::unexpected(std::move(twiddles.error()));

    const std::uint64_t fs = (*fft)->scratch_length();
    std::optional<std::uint64_t> total = checked_add(n, fs);
    if (total) total = checked_mul(*total, 2);
    if (!total) return std::unexpected(DctError::size_overflow(n, fs));

    return ExecutorHandle<T>(std::make_shared<const Dst2Fft<T>>(std::move(*twiddles), std::move(*fft),
                                                                make_spectrum_multiplier<T>(), n, fs, *total));
}

template <class T>
Status Dst2Fft<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    const std::uint64_t n = length_;
    auto [c_reals, rest] = split_scratch(scratch, 2 * n);
    const std::span<Complex<T>> c = as_complex(c_reals, n);
    const std::span<Complex<T>> fft_scratch = as_complex(rest, fft_scratch_length_);
    // Even samples ascending, then the negated odd samples descending; the
    // whole block is read before anything is written, so x may alias y.
    for (std::uint64_t k = 0; k < (n + 1) / 2; ++k) c[k] = {x[2 * k], T(0)};
    for (std::uint64_t k = 0; k < n / 2; ++k) c[n - 1 - k] = {-x[2 * k + 1], T(0)};
    if (auto st = as_fft_failure(fft_->execute_with_scratch(c, fft_scratch)); !st) return st;
    multiplier_->dst2_postprocess(std::span<const Complex<T>>(c), twiddles_.span(), std::span<T>(y, n));
    return {};
}

template class Dst2Fft<float>;
template class Dst2Fft<double>;
template PlanResult<float> make_dst2_fft<float>(std::uint64_t);
template PlanResult<double> make_dst2_fft<double>(std::uint64_t);

}  // namespace kelto
