// AVX2/FMA DCT-II of length 9; its constants are literals of the kernel.
#include <memory>

#include "avx/type2/butterflies.h"
#include "avx/type2/butterfly_frame.h"
#include "avx/type2/dct2_kernels.h"

namespace kelto {
namespace {

// dct2_kernel9 holds its own constants, so Kernel9 is stateless and the factories pass it empty.
template <class T>
struct Kernel9 {
    template <class V>
    KELTO_AVX2 void operator()(const V (&x)[9], V (&y)[9]) const {
        // One template serves both walks: the lane walk, with nine registers and one block per
        // lane, and the scalar tail. The tail first copies the nine values out of the block,
        // because out may equal in.
        dct2_kernel9<T>(x, y);
    }
};

class AvxDct2Butterfly9D final : public AvxButterfly<double, 9, Kernel9<double>> {
    using AvxButterfly::AvxButterfly;
};
class AvxDct2Butterfly9F final : public AvxButterfly<float, 9, Kernel9<float>> {
    using AvxButterfly::AvxButterfly;
};

}  // namespace

ExecutorHandle<double> make_avx_dct2_butterfly9d() {
    return std::make_shared<const AvxDct2Butterfly9D>(Kernel9<double>{});
}
ExecutorHandle<float> make_avx_dct2_butterfly9f() {
    return std::make_shared<const AvxDct2Butterfly9F>(Kernel9<float>{});
}

}  // namespace kelto
