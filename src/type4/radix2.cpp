#include "type4/radix2.h"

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
Dct4Radix2<T>::Dct4Radix2(AlignedBuffer<Complex<T>> twiddles, ExecutorHandle<T> inner, std::uint64_t len,
                          std::uint64_t inner_scratch)
    : twiddles_(std::move(twiddles)),
      inner_(std::move(inner)),
      len_(len),
      inner_scratch_(inner_scratch),
      scratch_len_(len + inner_scratch) {
    // The recombination reads the table by index and writes N/4 output pairs
    // from each end; any other shape would leave outputs unwritten.
    if (len_ == 0 || len_ % 4 != 0 || twiddles_.size() != len_ / 2 || inner_scratch_ > UINT64_MAX - len_)
        panic("DCT-IV radix 2 needs a length that is a multiple of 4 and a table of half of it");
}

template <class T>
Status Dct4Radix2<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    const std::uint64_t n = len_;
    const std::uint64_t h = n / 2;
    T* w = scratch.data();
    dct4_half::pre_twiddle(x, w, twiddles_.data(), n);

    // Both half-length DCT-IIs in one call.
    if (auto st = inner_->execute_with_scratch(scratch.first(n), scratch.subspan(n, inner_scratch_)); !st) return st;

    const T* u = w;
    const T* v = w + h;
    y[0] = u[0];
    y[n - 1] = v[0];
    const std::uint64_t quarter = n / 4;
    T sign = T(-1);  // (-1)^k, starting at k = 1
    for (std::uint64_t k = 1; k <= quarter; ++k) {
        const T a = sign * v[h - k];
        y[2 * k - 1] = u[k] + a;
        y[2 * k] = u[k] - a;
        if (k < quarter) {
            const T b = sign * v[k];
            y[n - 1 - 2 * k] = u[h - k] + b;
            y[n - 2 * k] = u[h - k] - b;
        }
        sign = -sign;
    }
    return {};
}

template <class T>
PlanResult<T> make_dct4_radix2(std::uint64_t n, ExecutorHandle<T> inner) {
    if (n % 4 != 0 || n == 0) panic("DCT-IV radix 2 needs a length that is a multiple of 4");
    assert_eq(inner->length(), n / 2, "DCT-II even length DCTs must be half of DCT-IV");
    if (cpu_has_avx2_fma()) {
        const std::uint64_t inner_scratch = inner->scratch_length();
        if (!checked_add(n, inner_scratch)) return std::unexpected(DctError::size_overflow(n, inner_scratch));
        auto table = make_avx_dct4_radix2_twiddles<T>(n / 2, n);
        if (!table) return std::unexpected(table.error());
        if constexpr (std::is_same_v<T, double>)
            return make_avx_dct4_radix2d(std::move(*table), std::move(inner), inner_scratch, n);
        else
            return make_avx_dct4_radix2f(std::move(*table), std::move(inner), inner_scratch, n);
    }
    auto twiddles = dct4_half::make_twiddles<T>(n);
    if (!twiddles) return std::unexpected(twiddles.error());
    const std::uint64_t inner_scratch = inner->scratch_length();
    if (!checked_add(n, inner_scratch)) return std::unexpected(DctError::size_overflow(n, inner_scratch));
    return std::make_shared<const Dct4Radix2<T>>(std::move(*twiddles), std::move(inner), n, inner_scratch);
}

template class Dct4Radix2<float>;
template class Dct4Radix2<double>;
template PlanResult<float> make_dct4_radix2<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct4_radix2<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
