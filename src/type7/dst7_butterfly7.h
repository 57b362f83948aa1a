// Dst7Butterfly7: unnormalised DST-VII of length 7.
// State: sin(j pi/15) for j = 1..7, computed in f64 (narrowed for f32).
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dst7Butterfly7 final : public ButterflyExecutor<T, Dst7Butterfly7<T>, 7> {
public:
    explicit Dst7Butterfly7(std::array<T, 7> twiddles) : tw_(twiddles) {}

    const std::array<T, 7>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[7], V (&y)[7]) const {
        const T t0 = tw_[0];
        const T t1 = tw_[1];
        const T t2 = tw_[2];
        const T t3 = tw_[3];
        const T t4 = tw_[4];
        const T t5 = tw_[5];
        const T t6 = tw_[6];
        // 15 = 3 * 5: sin(pi/3) and the pair sin(pi/5), sin(2pi/5) are shared.
        const V p = t4 * x[4];
        const V a = t2 * x[2] + t5 * x[5];
        const V b = t5 * x[2] - t2 * x[5];
        const V u = x[0] + x[3];
        const V v = x[1] - x[6];
        y[0] = ((((t0 * x[0] + t1 * x[1]) + t3 * x[3]) + t6 * x[6]) + a) + p;
        y[1] = (u * t2 + v * t5) + b;
        y[2] = (((x[0] + x[1]) + x[6]) - x[3]) * t4 - p;
        y[3] = ((((t0 * x[1] - t1 * x[3]) - t3 * x[6]) + t6 * x[0]) - b) + p;
        y[4] = (u * t5 - v * t2) - a;
        y[5] = ((((t0 * x[3] - t1 * x[6]) + t3 * x[0]) - t6 * x[1]) + a) - p;
        y[6] = ((((t0 * x[6] + t1 * x[0]) - t3 * x[1]) - t6 * x[3]) + b) + p;
    }

private:
    std::array<T, 7> tw_;
};

extern template class Dst7Butterfly7<float>;
extern template class Dst7Butterfly7<double>;

// A new butterfly at every call; its constants are computed here.
template <class T>
ExecutorHandle<T> make_dst7_butterfly7();

}  // namespace kelto
