// Steps shared by the two DCT-IV executors that run one inner DCT-II of half
// the length over two blocks: the twiddle table, the pre-twiddle and the
// constructor.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "aligned_buffer.h"
#include "avx/type4/dct4_twiddles.h"
#include "checked.h"
#include "complex.h"
#include "cpu_features.h"
#include "error.h"
#include "executor.h"
#include "panic.h"
#include "planner.h"
#include "trig.h"

namespace kelto::dct4_half {

// (cos(pi(2k+1)/(4N)), sin(pi(2k+1)/(4N))) for k < N/2. The angle is formed in
// 64-bit for both precisions; the 32-bit build rounds it before sincospi.
template <class T>
DctResult<AlignedBuffer<Complex<T>>> make_twiddles(std::uint64_t n) {
    const std::uint64_t h = n / 2;
    auto table = AlignedBuffer<Complex<T>>::zeroed(h);
    if (!table) return std::unexpected(table.error());
    Complex<T>* tw = table->data();
    for (std::uint64_t k = 0; k < h; ++k) {
        const double t = (static_cast<double>(2 * k + 1) * -2.0) / (8.0 * static_cast<double>(n));
        const SinCos<T> sc = sincospi(static_cast<T>(t));
        tw[k] = {sc.cos, -sc.sin};
    }
    return table;
}

// Folds the block x of length n into the work buffer w: the first half gets
// the rotated sums, the second half (read backwards) the rotated differences
// with alternating signs. x is only read, so w may not alias it but x may be
// the output block.
template <class T>
inline void pre_twiddle(const T* x, T* w, const Complex<T>* tw, std::uint64_t n) {
    const std::uint64_t h = n / 2;
    for (std::uint64_t k = 0; k < h; ++k) {
        const T c = tw[k].re;
        const T s = tw[k].im;
        const T lo = x[k];
        const T hi = x[n - 1 - k];
        w[k] = c * lo + s * hi;
        // (-1)^k (s lo - c hi): odd k swaps the operands instead of negating.
        if ((k & 1) == 0)
            w[n - 1 - k] = s * lo - c * hi;
        else
            w[n - 1 - k] = c * hi - s * lo;
    }
}

// The constructor once n has been checked: the inner length, then the
// vectorised twin (`make_d` / `make_f` of avx/type4/factories.h, over the
// split-form table) where `cpu_has_avx2_fma()` holds, else the portable
// executor `Exec` over the complex table.
template <template <class> class Exec, class T>
PlanResult<T> make(std::uint64_t n, ExecutorHandle<T> inner,
                   ExecutorHandle<double> (*make_d)(AvxTable<double>, ExecutorHandle<double>, std::uint64_t,
                                                    std::uint64_t),
                   ExecutorHandle<float> (*make_f)(AvxTable<float>, ExecutorHandle<float>, std::uint64_t,
                                                   std::uint64_t)) {
    assert_eq(inner->length(), n / 2, "DCT-II even length DCTs must be half of DCT-IV");
    if (cpu_has_avx2_fma()) {
        const std::uint64_t inner_scratch = inner->scratch_length();
        if (!checked_add(n, inner_scratch)) return std::unexpected(DctError::size_overflow(n, inner_scratch));
        auto table = make_avx_dct4_radix2_twiddles<T>(n / 2, n);
        if (!table) return std::unexpected(table.error());
        if constexpr (std::is_same_v<T, double>) return make_d(std::move(*table), std::move(inner), inner_scratch, n);
        else return make_f(std::move(*table), std::move(inner), inner_scratch, n);
    }
    auto twiddles = make_twiddles<T>(n);
    if (!twiddles) return std::unexpected(twiddles.error());
    const std::uint64_t inner_scratch = inner->scratch_length();
    if (!checked_add(n, inner_scratch)) return std::unexpected(DctError::size_overflow(n, inner_scratch));
    return std::make_shared<const Exec<T>>(std::move(*twiddles), std::move(inner), n, inner_scratch);
}

}  // namespace kelto::dct4_half
