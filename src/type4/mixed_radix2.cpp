#include "type4/mixed_radix2.h"

#include <memory>
#include <type_traits>
#include <utility>

#include "avx/type4/dct4_twiddles.h"
#include "avx/type4/factories.h"
#include "checked.h"
#include "cpu_features.h"
#include "panic.h"
#include "type4/radix2_steps.h"

namespace kelto {

template <class T>
Dct4MixedRadix2<T>::Dct4MixedRadix2(AlignedBuffer<Complex<T>> twiddles, ExecutorHandle<T> inner, std::uint64_t len,
                                    std::uint64_t inner_scratch)
    : twiddles_(std::move(twiddles)),
      inner_(std::move(inner)),
      len_(len),
      inner_scratch_(inner_scratch),
      scratch_len_(len + inner_scratch) {
    if (len_ == 0 || len_ % 2 != 0 || twiddles_.size() != len_ / 2 || inner_scratch_ > UINT64_MAX - len_)
        panic("DCT-IV mixed radix 2 needs an even length and a table of half of it");
}

template <class T>
Status Dct4MixedRadix2<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    const std::uint64_t n = len_;
    const std::uint64_t h = n / 2;
    T* w = scratch.data();
    dct4_half::pre_twiddle(x, w, twiddles_.data(), n);

    if (auto st = inner_->execute_with_scratch(scratch.first(n), scratch.subspan(n, inner_scratch_)); !st) return st;

    const T* u = w;
    const T* v = w + h;
    y[0] = u[0];
    y[n - 1] = v[0];
    // e_m = (-1)^(m + h): fixed by the parity of h, alternating with m.
    T sign = (h % 2 == 0) ? T(-1) : T(1);  // e_1
    for (std::uint64_t m = 1; m < h; ++m) {
        const T a = sign * v[h - m];
        y[2 * m - 1] = u[m] + a;
        y[2 * m] = u[m] - a;
        sign = -sign;
    }
    return {};
}

template <class T>
PlanResult<T> make_dct4_mixed_radix2(std::uint64_t n, ExecutorHandle<T> inner) {
    if (n % 2 != 0 || n == 0) panic("DCT-IV mixed radix 2 needs an even length");
    assert_eq(inner->length(), n / 2, "DCT-II even length DCTs must be half of DCT-IV");
    if (cpu_has_avx2_fma()) {
        const std::uint64_t inner_scratch = inner->scratch_length();
        if (!checked_add(n, inner_scratch)) return std::unexpected(DctError::size_overflow(n, inner_scratch));
        auto table = make_avx_dct4_radix2_twiddles<T>(n / 2, n);
        if (!table) return std::unexpected(table.error());
        if constexpr (std::is_same_v<T, double>)
            return make_avx_dct4_mixed_radix2d(std::move(*table), std::move(inner), inner_scratch, n);
        else
            return make_avx_dct4_mixed_radix2f(std::move(*table), std::move(inner), inner_scratch, n);
    }
    auto twiddles = dct4_half::make_twiddles<T>(n);
    if (!twiddles) return std::unexpected(twiddles.error());
    const std::uint64_t inner_scratch = inner->scratch_length();
    if (!checked_add(n, inner_scratch)) return std::unexpected(DctError::size_overflow(n, inner_scratch));
    return std::make_shared<const Dct4MixedRadix2<T>>(std::move(*twiddles), std::move(inner), n, inner_scratch);
}

template class Dct4MixedRadix2<float>;
template class Dct4MixedRadix2<double>;
template PlanResult<float> make_dct4_mixed_radix2<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct4_mixed_radix2<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
