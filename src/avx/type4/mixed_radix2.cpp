// AVX2/FMA DCT-IV of any even length N over one inner DCT-II of N/2: one
// forward sweep recombines the two half-length spectra Q,
//   y[0] = Q[0], y[N-1] = Q[n] (n = N/2), and for i = 1 .. n-1 with
//   sigma = s (-1)^(i-1), s = +1 when N = 2 mod 4 and -1 otherwise:
//   y[2i-1] = Q[i] + sigma Q[N-i], y[2i] = Q[i] - sigma Q[N-i].
// Every output is a plain sum or difference.
#include <memory>
#include <utility>

#include "avx/type4/factories.h"
#include "avx/type4/radix2_frame.h"

namespace kelto {
namespace {

template <class T>
struct MixedRadix2Recombine {
    using V = typename AvxLanes<T>::Vec;
    static constexpr std::uint64_t kLanes = AvxLanes<T>::kCount;

    KELTO_AVX2 static void run(const T* q, T* y, std::uint64_t big_n) {
        const std::uint64_t n = big_n / 2;
        const bool s_plus = big_n % 4 == 2;
        y[0] = q[0];
        y[big_n - 1] = q[n];
        std::uint64_t i = 1;
        // Groups start at i = 1 mod lanes, where sigma = s: (s, -s, ...).
        for (; i + kLanes <= n; i += kLanes) {
            const V fwd = loadu(q + i);
            const V rev = reversed(loadu(q + big_n - i - kLanes + 1));
            const V t = s_plus ? negate_odd(rev) : negate_even(rev);
            store_interleaved(y + 2 * i - 1, fwd + t, fwd - t);
        }
        bool plus = s_plus;  // sigma at the first index after the groups
        for (; i < n; ++i, plus = !plus) {
            const T t = plus ? q[big_n - i] : -q[big_n - i];
            y[2 * i - 1] = q[i] + t;
            y[2 * i] = q[i] - t;
        }
    }
};

class AvxDct4MixedRadix2D final : public AvxDct4HalfFrame<double, MixedRadix2Recombine<double>> {
    using AvxDct4HalfFrame::AvxDct4HalfFrame;
};
class AvxDct4MixedRadix2F final : public AvxDct4HalfFrame<float, MixedRadix2Recombine<float>> {
    using AvxDct4HalfFrame::AvxDct4HalfFrame;
};

}  // namespace

ExecutorHandle<double> make_avx_dct4_mixed_radix2d(AvxTable<double> twiddles, ExecutorHandle<double> inner,
                                                   std::uint64_t inner_scratch, std::uint64_t n) {
    return std::make_shared<const AvxDct4MixedRadix2D>(std::move(twiddles), std::move(inner), inner_scratch, n);
}
ExecutorHandle<float> make_avx_dct4_mixed_radix2f(AvxTable<float> twiddles, ExecutorHandle<float> inner,
                                                  std::uint64_t inner_scratch, std::uint64_t n) {
    return std::make_shared<const AvxDct4MixedRadix2F>(std::move(twiddles), std::move(inner), inner_scratch, n);
}

}  // namespace kelto
