// The command-line tools' shared pieces: length lists, and the benchmark's
// scan list (every cached length of its kind, every entry plannable).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "../../tools/bench_scan.h"
#include "../../tools/tool_args.h"
#include "capped_child.h"
#include "cpu_features.h"
#include "dct2_cache.h"
#include "dct3_cache.h"
#include "dct4_cache.h"
#include "dst3_cache.h"
#include "kind_names.h"

namespace {

TEST(ToolArgs, LengthLists) {
    using kelto::tools::parse_length_list;
    EXPECT_EQ(*parse_length_list("20-23,48,7"), (std::vector<std::uint64_t>{20, 21, 22, 23, 48, 7}));
    EXPECT_EQ(*parse_length_list("18446744073709551615"), (std::vector<std::uint64_t>{18446744073709551615ull}));
    for (const char* bad : {"", "5,", "a", "-3", "9-4", "1-2-3", "18446744073709551616", " 5"})
        EXPECT_FALSE(parse_length_list(bad).has_value()) << bad;
}

// "--isa portable" turns both probes off for the rest of the process, so a
// plan made afterwards is built from portable executors; run in a child so the
// rest of the suite keeps this processor's paths.
TEST(ToolArgs, PortableIsaSwitch) {
    using kelto::tools::apply_isa;
    const auto outcome = kelto::test::run_in_child([](std::string& text) {
        const bool had_avx2 = kelto::cpu_has_avx2_fma();
        if (apply_isa("avx") || apply_isa("Portable") || !apply_isa("native")) text += "names; ";
        if (kelto::cpu_has_avx2_fma() != had_avx2) text += "native changed the probe; ";
        if (!apply_isa("portable")) text += "portable refused; ";
        if (kelto::cpu_has_avx2_fma() || kelto::cpu_has_avx_fma()) text += "probe still true; ";
        // A decomposition is chosen per plan, so its top level shows the switch.
        auto plan = kelto::plan_kind<double>(kelto::TransformKind::Dct3, 96, kelto::Scaling::None);
        if (!plan || (*plan)->describe().rfind("Dct3MixedRadix3(96;", 0) != 0)
            text += "plan: " + (plan ? (*plan)->describe() : std::string("error"));
        return text.empty() ? 0 : 1;
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 0) << outcome.text;
}

std::vector<std::uint64_t> scan_lengths(const std::string& kind) {
    for (const auto& row : kelto::tools::kScanRows)
        if (row.kind == kind) return *kelto::tools::parse_length_list(row.lengths);
    return {};
}

TEST(BenchScan, CoversEveryCachedLength) {
    struct Cache {
        const char* kind;
        bool (*cached)(std::uint64_t);
    };
    const Cache caches[] = {{"dct2", kelto::is_dct2_cached_length},
                            {"dct3", kelto::is_dct3_cached_length},
                            {"dct4", kelto::is_dct4_cached_length},
                            {"dst3", kelto::is_dst3_cached_length}};
    for (const Cache& cache : caches) {
        const std::vector<std::uint64_t> lengths = scan_lengths(cache.kind);
        for (std::uint64_t n = 0; n <= 70000; ++n)
            if (cache.cached(n))
                EXPECT_NE(std::find(lengths.begin(), lengths.end(), n), lengths.end())
                    << cache.kind << " caches length " << n << " but the scan leaves it out";
    }
}

// A row that cannot be planned would make every full scan fail.
TEST(BenchScan, EveryEntryPlans) {
    for (const auto& row : kelto::tools::kScanRows) {
        const auto kind = kelto::parse_kind_name(row.kind);
        ASSERT_TRUE(kind.has_value()) << row.kind;
        EXPECT_STREQ(kelto::kind_name(*kind), row.kind);
        const auto lengths = kelto::tools::parse_length_list(row.lengths);
        ASSERT_TRUE(lengths.has_value()) << row.kind;
        for (std::uint64_t n : *lengths) {
            EXPECT_TRUE(kelto::plan_named_kind<float>(*kind, n, kelto::Scaling::None).has_value())
                << row.kind << " f32 " << n;
            EXPECT_TRUE(kelto::plan_named_kind<double>(*kind, n, kelto::Scaling::None).has_value())
                << row.kind << " f64 " << n;
        }
    }
}

}  // namespace
