// What a plan says it chose: one representative of every planner branch.
// Where the vectorised twins differ from the portable executors, the second
// column holds what an AVX2/FMA processor builds.
#include <gtest/gtest.h>

#include <string>

#include "cpu_features.h"
#include "planner.h"
#include "two_dims.h"
#include "type2/coprime.h"

namespace {

using kelto::Scaling;
using kelto::TransformKind;

// Holds one plan request with the description expected from the portable executors. A second
// description is given where the AVX2/FMA executors differ.
struct Row {
    TransformKind kind;
    std::uint64_t n;
    bool f32;
    Scaling scaling;
    const char* portable;
    const char* avx;  // nullptr: same as portable
};

// The AVX column is used only when it is given and the processor reports AVX2 and FMA.
std::string expected(const Row& r) {
    return r.avx != nullptr && kelto::cpu_has_avx2_fma() ? r.avx : r.portable;
}

template <class T>
std::string describe_plan(const Row& r) {
    auto plan = kelto::plan_kind<T>(r.kind, r.n, r.scaling);
    // A failed plan yields "error: " followed by the debug text, so it shows as a mismatch instead
    // of stopping the loop.
    if (!plan) return "error: " + kelto::dct_error_debug(plan.error());
    return (*plan)->describe();
}

constexpr Scaling kNone = Scaling::None;

// 1024 shows a full recursive tree of split radix over butterflies. 1000 = 5·5·5·8 nests three
// radix-5 steps over an 8-point butterfly, and 54 = 2·27 splits into a DCT-II and a DCT-IV of 27.
// Some vectorised parents keep portable children, for example Dct2Butterfly14 under
// AvxDct2MixedRadix7F.
const Row kRows[] = {
    {TransformKind::Dct2, 1, false, kNone, "Identity", nullptr},
    {TransformKind::Dct2, 8, true, kNone, "Dct2Butterfly8", "AvxDct2Butterfly8F"},
    {TransformKind::Dct2, 1024, false, kNone,
     "Dct2SplitRadix(1024; Dct2Butterfly512(512; Dct2Butterfly256(256; Dct2Butterfly128(128; Dct2Butterfly64, "
     "Dct2Butterfly32), Dct2Butterfly64), Dct2Butterfly128(128; Dct2Butterfly64, Dct2Butterfly32)), "
     "Dct2Butterfly256(256; Dct2Butterfly128(128; Dct2Butterfly64, Dct2Butterfly32), Dct2Butterfly64))",
     "AvxDct2SplitRadixD(1024; AvxDct2Butterfly512D(512; AvxDct2Butterfly256D(256; AvxDct2Butterfly128D(128; "
     "AvxDct2Butterfly64D, AvxDct2Butterfly32D), AvxDct2Butterfly64D), AvxDct2Butterfly128D(128; "
     "AvxDct2Butterfly64D, AvxDct2Butterfly32D)), AvxDct2Butterfly256D(256; AvxDct2Butterfly128D(128; "
     "AvxDct2Butterfly64D, AvxDct2Butterfly32D), AvxDct2Butterfly64D))"},
    {TransformKind::Dct2, 34, false, kNone, "Dct2MixedRadix2(34; Dct2Butterfly17, Dct4Butterfly17)",
     "AvxDct2MixedRadix2(34; AvxDct2Butterfly17D, Dct4Butterfly17)"},
    {TransformKind::Dct2, 68, false, kNone,
     "Dct2SplitRadix(68; Dct2MixedRadix2(34; Dct2Butterfly17, Dct4Butterfly17), Dct2Butterfly17)",
     "AvxDct2SplitRadixD(68; AvxDct2MixedRadix2(34; AvxDct2Butterfly17D, Dct4Butterfly17), AvxDct2Butterfly17D)"},
    {TransformKind::Dct2, 57, true, kNone, "Dct2MixedRadix3q(57; Dct2Butterfly19)",
     "AvxDct2MixedRadix3F(57; AvxDct2Butterfly19F)"},
    {TransformKind::Dct2, 1000, false, kNone,
     "Dct2MixedRadix5(1000; Dct2MixedRadix5(200; Dct2MixedRadix5(40; Dct2Butterfly8)))",
     "AvxDct2MixedRadix5D(1000; AvxDct2MixedRadix5D(200; AvxDct2MixedRadix5D(40; AvxDct2Butterfly8D)))"},
    {TransformKind::Dct2, 54, false, kNone,
     "Dct2MixedRadix2(54; Dct2MixedRadix3q(27; Dct2Butterfly9), Dct4RadixP<3>(27; Dct4ButterflyOdd<9>))",
     "AvxDct2MixedRadix2(54; AvxDct2MixedRadix3D(27; AvxDct2Butterfly9D), AvxDct4MixedRadix3D(27; AvxDct4Butterfly9D))"},
    {TransformKind::Dct2, 98, true, kNone, "Dct2MixedRadix7(98; Dct2Butterfly14)",
     "AvxDct2MixedRadix7F(98; Dct2Butterfly14)"},
    {TransformKind::Dct2, 153, false, kNone, "Dct2MixedRadix9(153; Dct2Butterfly17)",
     "AvxDct2MixedRadix9D(153; AvxDct2Butterfly17D)"},
    {TransformKind::Dct2, 143, false, kNone, "Dct2MixedRadix11(143; Dct2Butterfly13)",
     "AvxDct2MixedRadix11D(143; AvxDct2Butterfly13D)"},
    {TransformKind::Dct2, 169, true, kNone, "Dct2MixedRadix13(169; Dct2Butterfly13)",
     "AvxDct2MixedRadix13F(169; AvxDct2Butterfly13F)"},
    {TransformKind::Dct2, 4099, false, kNone, "Dct2Fft(4099)", nullptr},
    {TransformKind::Dct2, 8, false, Scaling::Ortho, "ScalingWrapper(ortho; Dct2Butterfly8)",
     "ScalingWrapper(ortho; AvxDct2Butterfly8D)"},
    {TransformKind::Dst2, 12, false, kNone, "Dst2Radix3(12; Dst2Butterfly4)",
     "Dst2Radix3(12; AvxDst2Butterfly4D)"},
    {TransformKind::Dct3, 48, false, kNone, "Dct3MixedRadix3(48; Dct3Butterfly16)",
     "AvxDct3MixedRadix3D(48; AvxDct3Butterfly16D)"},
    {TransformKind::Dct3, 45, true, kNone, "Dct3MixedRadixP<9>(45; Dct3Butterfly5)",
     "AvxDct3MixedRadix9F(45; Dct3Butterfly5)"},
    {TransformKind::Dct3, 4099, false, kNone, "Dct3Fft(4099)", nullptr},
    {TransformKind::Dst3, 12, false, kNone, "Dst3Fft(12)", nullptr},
    {TransformKind::Dct4, 25, false, kNone, "Dct4RadixP<5>(25; Dct4ButterflyOdd<5>)",
     "AvxDct4MixedRadix5D(25; Dct4ButterflyOdd<5>)"},
    {TransformKind::Dst4, 8, true, Scaling::Scale, "ScalingWrapper(scale; Dst4Dct4(8; Dct4ButterflyPow2<8, 10>))",
     nullptr},
    {TransformKind::Dct1, 16, false, kNone, "Dct1Fft(16)", nullptr},
    {TransformKind::Dct5, 5, false, kNone, "Dct5Fft(5)", nullptr},
};

TEST(Describe, EveryPlannerBranchNamesItsExecutorTree) {
    for (const Row& r : kRows) {
        // The f32 flag picks the precision, which also selects the F or D suffix in the AVX names.
        const std::string got = r.f32 ? describe_plan<float>(r) : describe_plan<double>(r);
        // The kind is printed as its integer value.
        EXPECT_EQ(got, expected(r)) << "kind " << int(r.kind) << ", length " << r.n << (r.f32 ? ", f32" : ", f64");
    }
}

TEST(Describe, LappedTwoDimensionalAndCoprimeExecutors) {
    // The double MDCT of 8 is described as a DCT-IV step over the 8-point power-of-two butterfly,
    // while the float IMDCT of 8 is FFT-based.
    auto mdct = kelto::plan_mdct<double>(8);
    ASSERT_TRUE(mdct.has_value());
    EXPECT_EQ((*mdct)->describe(), "MdctDct4(8; Dct4ButterflyPow2<8, 10>)");

    auto imdct = kelto::plan_imdct<float>(8);
    ASSERT_TRUE(imdct.has_value());
    EXPECT_EQ((*imdct)->describe(), "ImdctFft(8)");

    auto w = kelto::plan_dct2<double>(8);
    auto h = kelto::plan_dct3<double>(4);
    ASSERT_TRUE(w.has_value() && h.has_value());
    // The 2-D executor keeps the 8-point DCT-II and 4-point DCT-III in the order given, so its
    // description reads 8x4.
    auto two = kelto::plan_2d<double>(*w, *h);
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ((*two)->describe(), kelto::cpu_has_avx2_fma() ? "TwoDims(8x4; AvxDct2Butterfly8D, Dct3Butterfly4)"
                                                           : "TwoDims(8x4; Dct2Butterfly8, Dct3Butterfly4)");

    // No planner branch reaches the prime-factor executor; the longer inner
    // transform comes first whatever the order given.
    auto a = kelto::plan_dct2<double>(4);
    auto b = kelto::plan_dct2<double>(5);
    ASSERT_TRUE(a.has_value() && b.has_value());
    // Given 4 then 5, the description lists the 5-point transform first and names the combined
    // length 20.
    auto coprime = kelto::make_dct2_coprime<double>(*a, *b);
    ASSERT_TRUE(coprime.has_value());
    EXPECT_EQ((*coprime)->describe(), kelto::cpu_has_avx2_fma()
                                          ? "Dct2Coprime(20; AvxDct2Butterfly5D, AvxDct2Butterfly4D)"
                                          : "Dct2Coprime(20; Dct2Butterfly5, Dct2Butterfly4)");
}

}  // namespace
