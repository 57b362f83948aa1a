// DCT-III of length 32: one split step over the length-16 kernel (even inputs)
// and two length-8 kernels (the folded sums and differences of the odd inputs),
// joined by eight rotations. The shorter kernels are those of the length-16 and
// length-8 butterflies, so their stages give the same bits here.
#pragma once

#include <array>

#include "butterflies.h"
#include "type3/dct3_steps.h"

namespace kelto {

template <class T>
class Dct3Butterfly32 final : public ButterflyExecutor<T, Dct3Butterfly32<T>, 32> {
public:
    // Twenty pairs, cosine first: tw((2p+1)/64) for p = 0..7 (the rotation),
    // tw(1/16), tw(3/16), tw(1/8) (the length-8 table), then the nine pairs of
    // the length-16 table; in T.
    explicit Dct3Butterfly32(std::array<T, 40> table) : t_(table) {}

    template <class V>
    void kernel(const V (&x)[32], V (&y)[32]) const {
        const T* t = t_.data();
        V even[16];
        for (std::size_t i = 0; i < 16; ++i) even[i] = x[2 * i];
        V e[16];
        dct3_steps::k16<T>(even, e, t + 22);
        V sums[8], diffs[8];
        dct3_steps::fold_odd<V, 32>(x, sums, diffs);
        V a[8], b[8];
        dct3_steps::k8<T>(sums, a, t + 16);
        dct3_steps::k8<T>(diffs, b, t + 16);
        dct3_steps::join<T, V, 32>(e, a, b, t, y);
    }

private:
    std::array<T, 40> t_;
};

extern template class Dct3Butterfly32<float>;
extern template class Dct3Butterfly32<double>;

}  // namespace kelto
