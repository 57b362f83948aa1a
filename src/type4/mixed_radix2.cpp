/*
 * Checks, runs and builds the radix-2 DCT-IV: a pre-twiddle into the work values at the head of
 * scratch, one inner run over them, then a pass that folds the two half outputs into y.
 */
#include "type4/mixed_radix2.h"

#include <utility>

#include "avx/type4/factories.h"
#include "panic.h"
#include "type4/radix2_steps.h"

namespace kelto {

template <class T>
Dct4MixedRadix2<T>::Dct4MixedRadix2(AlignedBuffer<Complex<T>> twiddles, ExecutorHandle<T> inner, std::uint64_t len,
                                    std::uint64_t inner_scratch)
    : Dct4InnerFrame<T, Dct4MixedRadix2<T>>(std::move(twiddles), std::move(inner), len, inner_scratch) {
    // Also refuses an inner scratch whose sum with len would overflow 64 bits.
    if (len == 0 || len % 2 != 0 || this->twiddles_.size() != len / 2 || inner_scratch > UINT64_MAX - len)
        panic("DCT-IV mixed radix 2 needs an even length and a table of half of it");
}

template <class T>
Status Dct4MixedRadix2<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    const std::uint64_t n = this->len_;
    const std::uint64_t h = n / 2;
    T* w = scratch.data();
    // Must come before run_inner, which reads these N work values in place.
    dct4_half::pre_twiddle(x, w, this->twiddles_.data(), n);

    if (auto st = this->run_inner(scratch); !st) return st;

    const T* u = w;
    const T* v = w + h;
    y[0] = u[0];
    y[n - 1] = v[0];
    // e_m = (-1)^(m + h): fixed by the parity of h, alternating with m.
    T sign = (h % 2 == 0) ? T(-1) : T(1);  // e_1
    // Example n = 4, h = 2: sign starts at -1, giving y[1] = u[1] - v[1] and y[2] = u[1] + v[1];
    // with y[0] and y[n-1], every output is written once, and for n = 2 the loop is empty.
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
    return dct4_half::make<Dct4MixedRadix2>(n, std::move(inner), make_avx_dct4_mixed_radix2d, make_avx_dct4_mixed_radix2f);
}

template class Dct4MixedRadix2<float>;
template class Dct4MixedRadix2<double>;
template PlanResult<float> make_dct4_mixed_radix2<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct4_mixed_radix2<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
