// AVX2/FMA DCT-II of length 5; its constants are literals of the kernel.
#include <memory>

#include "avx/type2/butterflies.h"
#include "avx/type2/butterfly_frame.h"
#include "avx/type2/dct2_kernels.h"

namespace kelto {
namespace {

// Kernel5 holds no constants, so it is an empty struct and each factory builds it with {}.
template <class T>
struct Kernel5 {
    template <class V>
    KELTO_AVX2 void operator()(const V (&x)[5], V (&y)[5]) const {
        // AvxButterfly instantiates this once over its lane type for full groups and once over T
        // for the leftover blocks. Every block therefore goes through the same sequence of
        // operations, whichever walk takes it.
        dct2_kernel5<T>(x, y);
    }
};

class AvxDct2Butterfly5D final : public AvxButterfly<double, 5, Kernel5<double>> {
    using AvxButterfly::AvxButterfly;
};
class AvxDct2Butterfly5F final : public AvxButterfly<float, 5, Kernel5<float>> {
    using AvxButterfly::AvxButterfly;
};

}  // namespace

ExecutorHandle<double> make_avx_dct2_butterfly5d() {
    return std::make_shared<const AvxDct2Butterfly5D>(Kernel5<double>{});
}
ExecutorHandle<float> make_avx_dct2_butterfly5f() {
    return std::make_shared<const AvxDct2Butterfly5F>(Kernel5<float>{});
}

}  // namespace kelto
