// AVX2/FMA DCT-IV of a length N that is a multiple of 4, over one inner
// DCT-II of N/2: the two half-length spectra Q are recombined from both ends,
//   y[0] = Q[0], y[N-1] = Q[n] (n = N/2), and for i = 1 .. N/4 - 1 with
//   a = (-1)^(i-1): y[2i-1], y[2i] = Q[i] -+ a Q[N-i],
//   y[N-1-2i], y[N-2i] = Q[n-i] -+ a Q[n+i]; finally the middle pair
//   y[n-1], y[n] = Q[N/4] -+ a Q[n + N/4].
// Every output is a plain sum or difference.
#include <memory>
#include <utility>

#include "avx/type4/factories.h"
#include "avx/type4/radix2_frame.h"

namespace kelto {
namespace {

template <class T>
struct Radix2Recombine {
    using V = typename AvxLanes<T>::Vec;
    static constexpr std::uint64_t kLanes = AvxLanes<T>::kCount;

    KELTO_AVX2 static void run(const T* q, T* y, std::uint64_t big_n) {
        const std::uint64_t n = big_n / 2;
        const std::uint64_t quarter = big_n / 4;
        y[0] = q[0];
        y[big_n - 1] = q[n];
        std::uint64_t i = 1;
        // Groups start at i = 1 mod lanes, where a = +1: a = (+1, -1, ...).
        for (; i + kLanes <= quarter; i += kLanes) {
            const V fwd = loadu(q + i);
            const V t = negate_even(reversed(loadu(q + big_n - i - kLanes + 1)));  // -a Q[N-i]
            store_interleaved(y + 2 * i - 1, fwd + t, fwd - t);
            const V u = reversed(loadu(q + n - i - kLanes + 1));  // Q[n-i]
            const V v = negate_odd(loadu(q + n + i));              // a Q[n+i]
            store_interleaved(y + big_n - 2 * i - 2 * kLanes + 1, reversed(u - v), reversed(u + v));
        }
        bool plus = true;  // a = +1 at the first index after the groups
        for (; i < quarter; ++i, plus = !plus) {
            const T t = plus ? -q[big_n - i] : q[big_n - i];
            y[2 * i - 1] = q[i] + t;
            y[2 * i] = q[i] - t;
            const T v = plus ? q[n + i] : -q[n + i];
            y[big_n - 1 - 2 * i] = q[n - i] - v;
            y[big_n - 2 * i] = q[n - i] + v;
        }
        const T v = (quarter % 2 == 1) ? q[n + quarter] : -q[n + quarter];  // a = (-1)^(N/4 - 1)
        y[n - 1] = q[quarter] - v;
        y[n] = q[quarter] + v;
    }
};

class AvxDct4Radix2D final : public AvxDct4HalfFrame<double, Radix2Recombine<double>> {
    using AvxDct4HalfFrame::AvxDct4HalfFrame;
};
class AvxDct4Radix2F final : public AvxDct4HalfFrame<float, Radix2Recombine<float>> {
    using AvxDct4HalfFrame::AvxDct4HalfFrame;
};

}  // namespace

ExecutorHandle<double> make_avx_dct4_radix2d(AvxTable<double> twiddles, ExecutorHandle<double> inner,
                                             std::uint64_t inner_scratch, std::uint64_t n) {
    return std::make_shared<const AvxDct4Radix2D>(std::move(twiddles), std::move(inner), inner_scratch, n);
}
ExecutorHandle<float> make_avx_dct4_radix2f(AvxTable<float> twiddles, ExecutorHandle<float> inner,
                                            std::uint64_t inner_scratch, std::uint64_t n) {
    return std::make_shared<const AvxDct4Radix2F>(std::move(twiddles), std::move(inner), inner_scratch, n);
}

}  // namespace kelto
