/*
 * Builds the FFT-based DCT-II and runs it one block at a time. create makes the real FFT and the
 * spectrum twiddles, then sizes a single scratch that holds three regions back to back: the
 * reordered input, the FFT's own scratch and the half spectrum. It fails if that size overflows.
 * transform_block reorders a block into the first region, runs the FFT into the spectrum region,
 * and lets the spectrum multiplier write the outputs.
 */
#include "type2/dct_fft.h"

#include <memory>
#include <string>
#include <utility>

#include "checked.h"
#include "panic.h"
#include "spectrum_twiddles.h"

namespace kelto {
namespace {

// A sub-range of the scratch; the regions are fixed at construction, so a
// range beyond the end is an internal fault.
template <class T>
std::span<T> region(std::span<T> scratch, std::uint64_t start, std::uint64_t count) {
    // The check is written as count > size - start so it cannot wrap, because start is bounded by
    // the size first.
    if (start > scratch.size() || count > scratch.size() - start)
        panic("Dct2Fft: scratch region [" + std::to_string(start) + ", +" + std::to_string(count) +
              ") beyond a scratch of " + std::to_string(scratch.size()));
    return scratch.subspan(start, count);
}

template <class T>
std::span<Complex<T>> as_complex(std::span<T> reals) {
    // Two reals make one complex value, so an odd trailing real is left out.
    return {reinterpret_cast<Complex<T>*>(reals.data()), reals.size() / 2};
}

}  // namespace

template <class T>
DctResult<Dct2Fft<T>> Dct2Fft<T>::create(std::uint64_t n) {
    auto fft = make_real_fft<T>(n);
    if (!fft) return std::unexpected(std::move(fft.error()));

    auto twiddles = make_spectrum_twiddles<T>(n);
    if (!twiddles) return std::unexpected(std::move(twiddles.error()));

    const std::uint64_t fft_scratch = (*fft)->scratch_length();
    // n + (n with its lowest bit cleared) + 2 * fft scratch + 2, never wrapped.
    std::optional<std::uint64_t> total = checked_add(n, n & ~std::uint64_t{1});
    const std::optional<std::uint64_t> fft_reals = checked_mul(fft_scratch, 2);
    if (total && fft_reals) total = checked_add(*total, *fft_reals);
    // Any overflow along the chain leaves total empty, so a single check reports it. For n = 7 and
    // an FFT scratch of 5, the total is 7 + 6 + 10 + 2 = 25.
    if (total) total = checked_add(*total, 2);
    if (!total) return std::unexpected(DctError::size_overflow(n, fft_scratch));

    return Dct2Fft(std::move(*twiddles), std::move(*fft), make_spectrum_multiplier<T>(), n, fft_scratch, *total);
}

template <class T>
Status Dct2Fft<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    const std::uint64_t n = this->length_;
    const std::uint64_t h = n / 2;
    const std::uint64_t fs = this->fft_scratch_length_;
    // With those numbers, v is [0, 7), s is [7, 17) and spectrum is [17, 25), which uses exactly
    // the total from create; the spectrum holds h + 1 = 4 complex bins.
    std::span<T> v = region(scratch, 0, n);
    std::span<T> s = region(scratch, n, 2 * fs);
    std::span<T> spectrum = region(scratch, n + 2 * fs, 2 * (h + 1));

    // Even-indexed samples ascending, then odd-indexed descending; the whole
    // block is read before anything is written, so x may alias y.
    for (std::uint64_t k = 0; k < (n + 1) / 2; ++k) v[k] = x[2 * k];
    // For n = 5 the order is x0, x2, x4, x3, x1.
    for (std::uint64_t k = 0; k < h; ++k) v[n - 1 - k] = x[2 * k + 1];

    std::span<Complex<T>> spec = as_complex(spectrum);
    if (auto st = this->fft_->execute_with_scratch(std::span<const T>(v), spec, as_complex(s)); !st) {
        // An error that is already of the FFT kind passes through as it is; any other error is
        // converted.
        if (st.error().kind == DctErrorKind::FftError) return st;
        return std::unexpected(fft_error_to_underlying(std::move(st.error())));
    }
    // This runs only after x has been fully copied into v, so writing y over x does no harm.
    this->multiplier_->dct2_postprocess(std::span<const Complex<T>>(spec), this->twiddles_.span(), std::span<T>(y, n));
    return {};
}

template <class T>
PlanResult<T> make_dct2_fft(std::uint64_t n) {
    auto made = Dct2Fft<T>::create(n);
    if (!made) return std::unexpected(std::move(made.error()));
    return ExecutorHandle<T>(std::make_shared<Dct2Fft<T>>(std::move(*made)));
}

// Only float and double are built.
template class Dct2Fft<float>;
template class Dct2Fft<double>;
template PlanResult<float> make_dct2_fft<float>(std::uint64_t);
template PlanResult<double> make_dct2_fft<double>(std::uint64_t);

}  // namespace kelto
