// On an AVX2/FMA processor the DCT-II planner reaches only vectorised
// executors below the split radix: every cached length with a vectorised
// twin, and the powers of two that split down to the cached 512 and 256.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "cpu_features.h"
#include "planner.h"

namespace kelto {
namespace {

// The type names of a describe() tree, outermost first.
std::vector<std::string> type_names(const std::string& tree) {
    std::vector<std::string> names;
    std::string cur;
    for (char c : tree + " ") {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            cur += c;
            continue;
        }
        if (!cur.empty() && std::isupper(static_cast<unsigned char>(cur[0]))) names.push_back(cur);
        cur.clear();
    }
    return names;
}

template <class T>
class AvxDct2LongPlans : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(AvxDct2LongPlans, Precisions);

TYPED_TEST(AvxDct2LongPlans, OnlyVectorisedTypesBelowTheSplitRadix) {
    using T = TypeParam;
    if (!cpu_has_avx2_fma()) GTEST_SKIP() << "this processor lacks AVX2/FMA: the planner picks portable executors";
    const std::uint64_t lengths[] = {3,  4,  5,  6,  7,  8,  9,   11,  12,  13,  16,  17,  19,   23,   25,   27,
                                     29, 31, 32, 36, 37, 49, 64,  81,  128, 216, 243, 256, 512, 1024, 4096, 65536};
    for (std::uint64_t n : lengths) {
        auto plan = plan_dct2<T>(n);
        ASSERT_TRUE(plan.has_value()) << n;
        const std::string tree = (*plan)->describe();
        const auto names = type_names(tree);
        ASSERT_FALSE(names.empty()) << tree;
        for (const std::string& name : names) {
            if (name.find("SplitRadix") != std::string::npos) continue;
            EXPECT_EQ(name.rfind("Avx", 0), 0u) << "length " << n << ": " << tree;
        }
    }
}

}  // namespace
}  // namespace kelto
