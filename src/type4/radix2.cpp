/*
 * Computes a DCT-IV of a length N that is a positive multiple of 4, for float and double. Each
 * block is folded into scratch by the pre-twiddle, both N/2 halves go through the inner DCT-II in
 * one call, and the two half spectra are interleaved into the output from both ends. The factory
 * chooses between the AVX2/FMA twin and this portable class.
 */
#include "type4/radix2.h"

#include <utility>

#include "avx/type4/factories.h"
#include "panic.h"
#include "type4/radix2_steps.h"

namespace kelto {

// The last test keeps len plus the inner scratch within 64 bits.
template <class T>
Dct4Radix2<T>::Dct4Radix2(AlignedBuffer<Complex<T>> twiddles, ExecutorHandle<T> inner, std::uint64_t len,
                          std::uint64_t inner_scratch)
    : Dct4InnerFrame<T, Dct4Radix2<T>>(std::move(twiddles), std::move(inner), len, inner_scratch) {
    // The recombination reads the table by index and writes N/4 output pairs
    // from each end; any other shape would leave outputs unwritten.
    if (len == 0 || len % 4 != 0 || this->twiddles_.size() != len / 2 || inner_scratch > UINT64_MAX - len)
        panic("DCT-IV radix 2 needs a length that is a multiple of 4 and a table of half of it");
}

template <class T>
Status Dct4Radix2<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    const std::uint64_t n = this->len_;
    const std::uint64_t h = n / 2;
    T* w = scratch.data();
    dct4_half::pre_twiddle(x, w, this->twiddles_.data(), n);

    // Both half-length DCT-IIs in one call.
    if (auto st = this->run_inner(scratch); !st) return st;

    const T* u = w;
    const T* v = w + h;
    y[0] = u[0];
    y[n - 1] = v[0];
    const std::uint64_t quarter = n / 4;
    T sign = T(-1);  // (-1)^k, starting at k = 1
    // For n = 8 (h = 4, quarter = 2): k = 1 writes y[1], y[2] from u[1], v[3] and y[5], y[6] from
    // u[3], v[1]; k = 2 writes y[3], y[4], which fills all eight outputs.
    for (std::uint64_t k = 1; k <= quarter; ++k) {
        const T a = sign * v[h - k];
        y[2 * k - 1] = u[k] + a;
        y[2 * k] = u[k] - a;
        // At k = quarter the back pair would be y[h-1], y[h], which the front pair has just
        // written.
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
    // The AVX path never reaches the constructor, so the length is checked here as well.
    if (n % 4 != 0 || n == 0) panic("DCT-IV radix 2 needs a length that is a multiple of 4");
    return dct4_half::make<Dct4Radix2>(n, std::move(inner), make_avx_dct4_radix2d, make_avx_dct4_radix2f);
}

template class Dct4Radix2<float>;
template class Dct4Radix2<double>;
template PlanResult<float> make_dct4_radix2<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct4_radix2<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
