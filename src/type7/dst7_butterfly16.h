// Dst7Butterfly16: unnormalised DST-VII of length 16.
// State: sin(j pi/33) for j = 1..16, computed in f64 (narrowed for f32).
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

// Computes y[k] = sum over n of x[n] sin((n+1)(2k+1) pi/33) for n, k in 0..15; with tw_[j] =
// sin((j+1) pi/33), y[0] is simply the sum of tw_[n] x[n].
template <class T>
class Dst7Butterfly16 final : public ButterflyExecutor<T, Dst7Butterfly16<T>, 16> {
public:
    // Keeps the table as given; the kernel's pairings and signs hold only for tw_[j] = sin((j+1)
    // pi/33), as make_dst7_butterfly16 fills it.
    explicit Dst7Butterfly16(std::array<T, 16> twiddles) : tw_(twiddles) {}

    const std::array<T, 16>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[16], V (&y)[16]) const {
        const T t0 = tw_[0];
        const T t1 = tw_[1];
        const T t2 = tw_[2];
        const T t3 = tw_[3];
        const T t4 = tw_[4];
        const T t5 = tw_[5];
        const T t6 = tw_[6];
        const T t7 = tw_[7];
        const T t8 = tw_[8];
        const T t9 = tw_[9];
        // t10 = sin(11 pi/33) = sin(pi/3): every output whose 2k+1 is no multiple of 3 meets x[10]
        // with plus or minus t10, so b is one product serving eleven outputs.
        const T t10 = tw_[10];
        const T t11 = tw_[11];
        const T t12 = tw_[12];
        const T t13 = tw_[13];
        const T t14 = tw_[14];
        const T t15 = tw_[15];
        // 33 = 3 * 11: inputs and outputs with a factor 3 share partial sums.
        const V b = x[10] * t10;
        // g0..g4 are the parts from x[2], x[5], ..., x[14] (n+1 a multiple of 3), whose
        // coefficients sin(m(2k+1) pi/11) repeat up to sign as 2k+1 runs modulo 22; each g serves
        // three outputs, e.g. g0 enters y[0] and y[11] added and y[10] subtracted.
        const V g0 = (((t2 * x[2] + t5 * x[5]) + t8 * x[8]) + t11 * x[11]) + t14 * x[14];
        const V g1 = (((t8 * x[2] + t14 * x[5]) + t5 * x[8]) - t2 * x[11]) - t11 * x[14];
        const V g2 = (((t14 * x[2] + t2 * x[5]) - t11 * x[8]) - t5 * x[11]) + t8 * x[14];
        const V g3 = (((t11 * x[2] - t8 * x[5]) - t2 * x[8]) + t14 * x[11]) - t5 * x[14];
        const V g4 = (((t5 * x[2] - t11 * x[5]) + t14 * x[8]) - t8 * x[11]) + t2 * x[14];
        // For outputs with 2k+1 = 3j, j odd, x[n] meets sin((n+1) j pi/11): positions n+1 summing
        // to 11 (1 and 10) get equal coefficients and add, those 11 apart (2 and 13) get opposite
        // ones and subtract.
        const V w0 = x[0] + x[9];
        const V w1 = x[1] - x[12];
        const V w2 = x[3] + x[6];
        const V w3 = x[4] - x[15];
        const V w4 = x[7] - x[13];
        // k = 1, 4, 7, 10, 13: five products over the pairs plus the matching g; x[10] drops out
        // here because sin(j pi) = 0.
        y[1] = ((((t2 * w0 + t5 * w1) + t8 * w4) + t11 * w2) + t14 * w3) + g1;
        y[4] = ((((-t2 * w2 + t5 * w4) + t8 * w0) - t11 * w3) + t14 * w1) + g4;
        y[7] = ((((t2 * w1 - t5 * w2) + t8 * w3) - t11 * w4) + t14 * w0) - g3;
        y[10] = ((((-t2 * w4 - t5 * w3) - t8 * w1) + t11 * w0) + t14 * w2) - g0;
        y[13] = ((((t2 * w3 + t5 * w0) - t8 * w2) - t11 * w1) + t14 * w4) + g2;
        // 2k+1 = 11 gives coefficients sin((n+1) pi/3): zero at multiples of 3, plus or minus t10
        // elsewhere, and -t10 for x[10], hence one product minus b.
        y[5] = (((((((((x[0] + x[1]) + x[6]) + x[7]) + x[12]) + x[13]) - x[3]) - x[4]) - x[9]) - x[15]) * t10 - b;
        // The remaining outputs each take ten direct products, then one g and b, each with its own
        // sign.
        y[0] = ((((((((((t0 * x[0] + t1 * x[1]) + t3 * x[3]) + t4 * x[4]) + t6 * x[6]) + t7 * x[7]) + t9 * x[9]) + t12 * x[12]) + t13 * x[13]) + t15 * x[15]) + g0) + b;
        y[2] = ((((((((((-t0 * x[12] - t1 * x[6]) + t3 * x[13]) + t4 * x[0]) - t6 * x[7]) + t7 * x[4]) + t9 * x[1]) + t12 * x[3]) + t13 * x[15]) - t15 * x[9]) + g2) - b;
        y[3] = ((((((((((t0 * x[13] - t1 * x[4]) + t3 * x[9]) + t4 * x[3]) + t6 * x[0]) + t7 * x[12]) - t9 * x[7]) - t12 * x[15]) + t13 * x[1]) - t15 * x[6]) + g3) + b;
        y[6] = ((((((((((-t0 * x[4] - t1 * x[9]) - t3 * x[12]) - t4 * x[7]) + t6 * x[1]) + t7 * x[6]) + t9 * x[15]) + t12 * x[0]) - t13 * x[3]) - t15 * x[13]) - g4) + b;
        y[8] = ((((((((((-t0 * x[1] + t1 * x[3]) + t3 * x[7]) - t4 * x[9]) - t6 * x[13]) + t7 * x[15]) + t9 * x[12]) - t12 * x[6]) + t13 * x[4]) + t15 * x[0]) - g2) - b;
        y[9] = ((((((((((t0 * x[6] + t1 * x[13]) + t3 * x[4]) - t4 * x[1]) - t6 * x[15]) - t7 * x[9]) + t9 * x[3]) + t12 * x[7]) + t13 * x[0]) - t15 * x[12]) - g1) + b;
        y[11] = ((((((((((t0 * x[9] - t1 * x[12]) + t3 * x[6]) - t4 * x[15]) + t6 * x[3]) - t7 * x[13]) + t9 * x[0]) - t12 * x[1]) - t13 * x[7]) - t15 * x[4]) + g0) - b;
        y[12] = ((((((((((-t0 * x[3] + t1 * x[7]) + t3 * x[15]) - t4 * x[12]) - t6 * x[4]) + t7 * x[0]) - t9 * x[6]) + t12 * x[13]) - t13 * x[9]) - t15 * x[1]) + g1) + b;
        y[14] = ((((((((((-t0 * x[7] + t1 * x[15]) + t3 * x[0]) + t4 * x[6]) + t6 * x[9]) - t7 * x[1]) + t9 * x[13]) + t12 * x[4]) - t13 * x[12]) - t15 * x[3]) + g3) - b;
        y[15] = ((((((((((-t0 * x[15] + t1 * x[0]) - t3 * x[1]) - t4 * x[13]) + t6 * x[12]) - t7 * x[3]) + t9 * x[4]) - t12 * x[9]) + t13 * x[6]) - t15 * x[7]) + g4) + b;
    }

private:
    std::array<T, 16> tw_;
};

extern template class Dst7Butterfly16<float>;
extern template class Dst7Butterfly16<double>;

// A new butterfly at every call; its constants are computed here.
template <class T>
ExecutorHandle<T> make_dst7_butterfly16();

}  // namespace kelto
