// AVX2/FMA DCT-III of length 32: the split-radix step four levels deep,
// unrolled into straight-line code (see split_steps.h). Groups of 4 (f64) or
// 8 (f32) blocks run one block per lane, as does a partial group of those
// left over when they fill more than half the lanes (lane_rows.h); otherwise
// they run one at a time with the same operations, so a block's bits do not
// depend on its place in the batch.
#include <array>
#include <memory>

#include "avx/type3/lane_rows.h"
#include "avx/type3/butterflies.h"
#include "avx/type3/split_steps.h"

namespace kelto {
namespace {

static_assert(split_table_pairs(32) == 20);

template <class T>
struct Dct3Kernel32 {
    std::array<T, 40> t;

    template <class V>
    KELTO_AVX2 void operator()(const V (&x)[32], V (&y)[32]) const {
        split_dct3<T, 32>(x, y, t.data());
    }
};

class AvxDct3Butterfly32D final : public AvxRowsButterfly<double, 32, Dct3Kernel32<double>> {
    using AvxRowsButterfly::AvxRowsButterfly;
};
class AvxDct3Butterfly32F final : public AvxRowsButterfly<float, 32, Dct3Kernel32<float>> {
    using AvxRowsButterfly::AvxRowsButterfly;
};

}  // namespace

ExecutorHandle<double> make_avx_dct3_butterfly32d(const std::array<double, 40>& t) {
    return std::make_shared<const AvxDct3Butterfly32D>(Dct3Kernel32<double>{t});
}
ExecutorHandle<float> make_avx_dct3_butterfly32f(const std::array<float, 40>& t) {
    return std::make_shared<const AvxDct3Butterfly32F>(Dct3Kernel32<float>{t});
}

}  // namespace kelto
