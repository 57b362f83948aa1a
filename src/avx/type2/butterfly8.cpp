// AVX2/FMA DCT-II of length 8.
#include <array>
#include <memory>

#include "avx/type2/butterflies.h"
#include "avx/type2/butterfly_frame.h"
#include "avx/type2/dct2_kernels.h"

namespace kelto {
namespace {

template <class T>
struct Kernel8 {
    // The factory copies the six constants in by value, so each executor owns its own set.
    std::array<T, 6> k;
    template <class V>
    KELTO_AVX2 void operator()(const V (&x)[8], V (&y)[8]) const {
        // The constants are passed by pointer on every call. For the full groups, run_groups first
        // copies the whole kernel to the stack, so the array is read from that copy and not
        // through the executor.
        dct2_kernel8<T>(k.data(), x, y);
    }
};

class AvxDct2Butterfly8D final : public AvxButterfly<double, 8, Kernel8<double>> {
    using AvxButterfly::AvxButterfly;
};
class AvxDct2Butterfly8F final : public AvxButterfly<float, 8, Kernel8<float>> {
    using AvxButterfly::AvxButterfly;
};

}  // namespace

ExecutorHandle<double> make_avx_dct2_butterfly8d(const std::array<double, 6>& k) {
    return std::make_shared<const AvxDct2Butterfly8D>(Kernel8<double>{k});
}
ExecutorHandle<float> make_avx_dct2_butterfly8f(const std::array<float, 6>& k) {
    return std::make_shared<const AvxDct2Butterfly8F>(Kernel8<float>{k});
}

}  // namespace kelto
