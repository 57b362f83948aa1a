#include "type2/dst_fft.h"

#include "fft_executor.h"
#include "fft_failure.h"

namespace kelto {

template <class T>
PlanResult<T> make_dst2_fft(std::uint64_t n) {
    return make_over_complex_fft<Dst2Fft<T>, T>(n, "Dst2Fft");
}

template <class T>
Status Dst2Fft<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    const std::uint64_t n = this->length_;
    auto [c_reals, rest] = split_scratch(scratch, 2 * n);
    const std::span<Complex<T>> c = as_complex(c_reals, n);
    const std::span<Complex<T>> fft_scratch = as_complex(rest, this->fft_scratch_length_);
    // Even samples ascending, then the negated odd samples descending; the
    // whole block is read before anything is written, so x may alias y.
    for (std::uint64_t k = 0; k < (n + 1) / 2; ++k) c[k] = {x[2 * k], T(0)};
    for (std::uint64_t k = 0; k < n / 2; ++k) c[n - 1 - k] = {-x[2 * k + 1], T(0)};
    if (auto st = as_fft_failure(this->fft_->execute_with_scratch(c, fft_scratch)); !st) return st;
    this->multiplier_->dst2_postprocess(std::span<const Complex<T>>(c), this->twiddles_.span(), std::span<T>(y, n));
    return {};
}

template class Dst2Fft<float>;
template class Dst2Fft<double>;
template PlanResult<float> make_dst2_fft<float>(std::uint64_t);
template PlanResult<double> make_dst2_fft<double>(std::uint64_t);

}  // namespace kelto
