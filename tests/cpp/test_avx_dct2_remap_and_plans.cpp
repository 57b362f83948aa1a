// The AVX2 remap of the 32-bit prime-factor DCT-II against the portable remap
// (bit for bit, on the real index tables and on small tables with signed
// entries in every position), its index checks, and the executor trees the
// DCT-II and DST-II planners build: the vectorised decompositions on AVX2/FMA
// processors, the portable ones elsewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "avx/pfa_dct2_remap.h"
#include "cpu_features.h"
#include "executor_contract.h"
#include "planner.h"
#include "reference.h"
#include "type2/coprime.h"

namespace kelto {
namespace {

#define KELTO_NEED_AVX()                                                                   \
    if (!cpu_has_avx2_fma())                                                              \
    GTEST_SKIP() << "this processor lacks AVX2/FMA: the vectorised remap cannot run here"

template <class T>
AlignedBuffer<T> buffer_of(const std::vector<T>& v) {
    auto b = AlignedBuffer<T>::zeroed(v.size());
    EXPECT_TRUE(b.has_value());
    for (std::size_t i = 0; i < v.size(); ++i) (*b)[i] = v[i];
    return std::move(*b);
}

// Both remaps over the same tables; the results must agree bit for bit.
void expect_same_as_portable(const std::vector<float>& source, const Dct2CoprimeIndices& t, std::uint64_t m) {
    const std::size_t n = source.size();
    std::vector<float> avx(n, 99.0f), portable(n, 99.0f);
    make_avx_pfa_dct2_remap()->remap(source, avx, t.output.span(), t.primary.span(), t.secondary.span(), m);
    Dct2CoprimeRemap<float>().remap(source, portable, t.output.span(), t.primary.span(), t.secondary.span(), m);
    EXPECT_TRUE(test::same_bits(avx, portable));
}

TEST(AvxPfaRemap, MatchesThePortableRemapOnPrimeFactorTables) {
    KELTO_NEED_AVX();
    EXPECT_EQ(dynamic_cast<const Dct2CoprimeRemap<float>*>(select_dct2_coprime_remap_f32().get()), nullptr)
        << "the 32-bit prime-factor executors take the vectorised remap here";
    // Row lengths 2, 3, 4, 5 (one group), 8, 9, 13 (m - 1 = 12: whole groups), 17.
    const std::pair<std::uint64_t, std::uint64_t> pairs[] = {{2, 1}, {3, 2}, {4, 3}, {5, 4}, {8, 5},
                                                             {9, 7}, {13, 12}, {17, 3}};
    for (auto [n1, n2] : pairs) {
        SCOPED_TRACE(std::to_string(n1) + " x " + std::to_string(n2));
        auto tables = build_dct2_coprime_indices(n1, n2);
        ASSERT_TRUE(tables);
        auto source = test::random_signal<float>(n1 * n2, 9);
        expect_same_as_portable(source, *tables, n1);
        // Zero sources: a negated zero must come out as -0 where the signs say so.
        for (std::size_t i = 0; i < source.size(); i += 2) source[i] = i % 4 ? -0.0f : 0.0f;
        expect_same_as_portable(source, *tables, n1);
    }
}

TEST(AvxPfaRemap, SignsApplyOnlyToTheInnerElementsOfLaterRows) {
    KELTO_NEED_AVX();
    // m = 1: a signless permutation even with negative entries.
    {
        const std::vector<float> src = {1, 2, 3, 4};
        Dct2CoprimeIndices t{buffer_of<std::uint64_t>({0, 0, 0, 0}), buffer_of<std::int64_t>({-3, 2, -1, 0}),
                             buffer_of<std::int64_t>({-1, -1, -1, -1}), buffer_of<std::uint64_t>({3, 1, 2, 0})};
        std::vector<float> dst(4, 0.0f);
        make_avx_pfa_dct2_remap()->remap(src, dst, t.output.span(), t.primary.span(), t.secondary.span(), 1);
        EXPECT_EQ(dst, (std::vector<float>{1, 3, 2, 4}));
    }
    // m = 6, three rows: element 0 of every row and all of row 0 copy without
    // sign; elements 1 to 5 (one group of four, one left over) add signed values.
    const std::size_t n = 18;
    std::vector<float> src(n);
    for (std::size_t i = 0; i < n; ++i) src[i] = float(i + 1) / 4.0f;
    src[5] = 0.0f;
    std::vector<std::uint64_t> out(n);
    std::vector<std::int64_t> p(n), q(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = (i * 5) % n;  // 5 is coprime to 18: a permutation
        p[i] = (i % 3 == 0 ? -1 : 1) * std::int64_t((i * 7 + 1) % n);
        q[i] = (i % 2 == 0 ? -1 : 1) * std::int64_t((i * 11 + 2) % n);
    }
    p[7] = -5;  // -0 + -0: -0
    q[7] = -5;
    std::vector<float> want(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float a = src[std::llabs(p[i])];
        const float b = src[std::llabs(q[i])];
        want[out[i]] = (i < 6 || i % 6 == 0) ? a : (p[i] < 0 ? -a : a) + (q[i] < 0 ? -b : b);
    }
    Dct2CoprimeIndices t{buffer_of(std::vector<std::uint64_t>(n)), buffer_of(p), buffer_of(q), buffer_of(out)};
    std::vector<float> dst(n, 99.0f);
    make_avx_pfa_dct2_remap()->remap(src, dst, t.output.span(), t.primary.span(), t.secondary.span(), 6);
    EXPECT_TRUE(test::same_bits(dst, want));
    EXPECT_TRUE(std::signbit(dst[out[7]]));

    // An entry outside the block stops instead of gathering past the source,
    // also the most negative one, whose magnitude does not fit.
    for (std::int64_t bad : {std::int64_t(n), std::int64_t(-100), INT64_MIN}) {
        auto q2 = q;
        q2[8] = bad;
        Dct2CoprimeIndices t2{buffer_of(std::vector<std::uint64_t>(n)), buffer_of(p), buffer_of(q2), buffer_of(out)};
        test::expect_panic(
            [&] {
                make_avx_pfa_dct2_remap()->remap(src, dst, t2.output.span(), t2.primary.span(), t2.secondary.span(), 6);
            },
            "coprime remap index out of range");
    }
}

// The executor trees of the planners. The vectorised names on an AVX2/FMA
// processor, the portable ones elsewhere (the qemu run).
struct PlanRow {
    TransformKind kind;
    bool f32;
    std::uint64_t n;
    const char* portable;
    const char* avx;
};

// Lengths divisible by 4 take the split radix, the others radix 2.
const PlanRow kPlans[] = {
    {TransformKind::Dct2, false, 1024, "Dct2SplitRadix(1024; ", "AvxDct2SplitRadixD(1024; "},
    {TransformKind::Dct2, false, 2048, "Dct2SplitRadix(2048; Dct2SplitRadix(1024; ",
     "AvxDct2SplitRadixD(2048; AvxDct2SplitRadixD(1024; "},
    {TransformKind::Dct2, true, 4096, "Dct2SplitRadix(4096; ", "AvxDct2SplitRadixF(4096; "},
    {TransformKind::Dct2, false, 34, "Dct2MixedRadix2(34; ", "AvxDct2MixedRadix2(34; "},
    {TransformKind::Dct2, true, 544, "Dct2SplitRadix(544; ", "AvxDct2SplitRadixF(544; "},
    // Quarters 34 and 17: partial vectors of eight at both levels.
    {TransformKind::Dct2, true, 136, "Dct2SplitRadix(136; Dct2SplitRadix(68; ",
     "AvxDct2SplitRadixF(136; AvxDct2SplitRadixF(68; "},
    {TransformKind::Dct2, false, 136, "Dct2SplitRadix(136; Dct2SplitRadix(68; ",
     "AvxDct2SplitRadixD(136; AvxDct2SplitRadixD(68; "},
    {TransformKind::Dct2, true, 76, "Dct2SplitRadix(76; ", "AvxDct2SplitRadixF(76; "},
    {TransformKind::Dct2, false, 54, "Dct2MixedRadix2(54; Dct2MixedRadix3q(27; ",
     "AvxDct2MixedRadix2(54; AvxDct2MixedRadix3D(27; "},
    {TransformKind::Dct2, true, 180, "Dct2MixedRadix2(180; Dct2MixedRadix3q(90; ",
     "AvxDct2MixedRadix2(180; AvxDct2MixedRadix3F(90; "},
    {TransformKind::Dct2, false, 6 * 1024, "Dct2MixedRadix2(6144; Dct2MixedRadix3q(3072; Dct2SplitRadix(1024; ",
     "AvxDct2MixedRadix2(6144; AvxDct2MixedRadix3D(3072; AvxDct2SplitRadixD(1024; "},
    {TransformKind::Dst2, false, 32, "Dst2SplitRadix(32; ", "AvxDst2SplitRadixD(32; "},
    {TransformKind::Dst2, true, 32, "Dst2SplitRadix(32; ", "AvxDst2SplitRadixF(32; "},
    {TransformKind::Dst2, true, 2048, "Dst2SplitRadix(2048; ", "AvxDst2SplitRadixF(2048; "},
};

TEST(AvxDct2Plans, PlannersBuildTheVectorisedDecompositions) {
    for (const auto& r : kPlans) {
        const auto plan = r.f32 ? std::string((*plan_kind<float>(r.kind, r.n, Scaling::None))->describe())
                                : std::string((*plan_kind<double>(r.kind, r.n, Scaling::None))->describe());
        const std::string want = cpu_has_avx2_fma() ? r.avx : r.portable;
        EXPECT_TRUE(plan.starts_with(want)) << "kind " << int(r.kind) << ", length " << r.n << ": " << plan;
    }
}

// The planned trees compute the transform (the reference), both precisions.
TEST(AvxDct2Plans, PlannedTreesMatchTheReference) {
    for (const auto& r : kPlans) {
        if (r.n > 2048) continue;
        SCOPED_TRACE(r.n);
        const auto ref32 = r.kind == TransformKind::Dct2 ? &test::ref_dct2<float> : &test::ref_dst2<float>;
        const auto ref64 = r.kind == TransformKind::Dct2 ? &test::ref_dct2<double> : &test::ref_dst2<double>;
        if (r.f32)
            test::check_transform<float>(*plan_kind<float>(r.kind, r.n, Scaling::None), ref32);
        else
            test::check_transform<double>(*plan_kind<double>(r.kind, r.n, Scaling::None), ref64);
    }
}

}  // namespace
}  // namespace kelto
