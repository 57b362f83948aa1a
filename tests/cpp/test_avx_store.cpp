// Debug text of AVX table entries: list layout in both forms and the
// shortest round-trip lane format.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "avx/avx_store.h"

namespace kelto {
namespace {

// Builds an AvxStoreD whose lane i holds lanes[i] by copying sizeof s bytes from the array, so the
// store must be no larger than four doubles.
AvxStoreD store_d(std::array<double, 4> lanes) {
    AvxStoreD s;
    std::memcpy(&s, lanes.data(), sizeof s);
    return s;
}

// Same as store_d for the eight float lanes of an AvxStoreF.
AvxStoreF store_f(std::array<float, 8> lanes) {
    AvxStoreF s;
    std::memcpy(&s, lanes.data(), sizeof s);
    return s;
}

// Prints a one-entry list and returns the text between the "[AvxStoreD(" prefix and the first
// comma, which is lane 0. For example, 0.5 prints as "[AvxStoreD(0.5, 0.0, 0.0, 0.0)]" and gives
// "0.5".
std::string lane_d(double v) {
    const std::vector<AvxStoreD> one{store_d({v, 0, 0, 0})};
    const std::string text = debug_text(one);
    const std::string prefix = "[AvxStoreD(";
    // The prefix check makes a wrong layout fail here rather than give a misleading lane string.
    EXPECT_EQ(text.substr(0, prefix.size()), prefix);
    return text.substr(prefix.size(), text.find(',') - prefix.size());
}

// Float counterpart of lane_d: lane 0 of a one-entry AvxStoreF list, cut at the first comma.
std::string lane_f(float v) {
    const std::vector<AvxStoreF> one{store_f({v, 0, 0, 0, 0, 0, 0, 0})};
    const std::string text = debug_text(one);
    const std::string prefix = "[AvxStoreF(";
    return text.substr(prefix.size(), text.find(',') - prefix.size());
}

// Compact form: entries and lanes are joined by ", ", integral lanes get ".0", exponents have no
// plus sign or padding, and an empty span gives "[]".
TEST(AvxStore, CompactList) {
    const std::vector<AvxStoreD> one{store_d({1.0, 0.5, -2.0, 0.0001})};
    EXPECT_EQ(debug_text(one), "[AvxStoreD(1.0, 0.5, -2.0, 0.0001)]");
    const std::vector<AvxStoreD> two{store_d({1, 2, 3, 4}), store_d({-0.0, 0.25, 1e-5, 3e20})};
    EXPECT_EQ(debug_text(two), "[AvxStoreD(1.0, 2.0, 3.0, 4.0), AvxStoreD(-0.0, 0.25, 1e-5, 3e20)]");
    const std::vector<AvxStoreF> f{store_f({1, -1, 0.5f, 0.1f, 8, 1e-5f, 2.5e16f, 0})};
    EXPECT_EQ(debug_text(f), "[AvxStoreF(1.0, -1.0, 0.5, 0.1, 8.0, 1e-5, 2.5e16, 0.0)]");
    EXPECT_EQ(debug_text(std::span<const AvxStoreD>{}), "[]");
    EXPECT_EQ(debug_text(std::span<const AvxStoreF>{}), "[]");
}

// Alternate form: one line per entry and per lane, indented four spaces per level, with a trailing
// comma after every lane and entry.
TEST(AvxStore, AlternateList) {
    const std::vector<AvxStoreD> two{store_d({1, 0.5, -2, 0.0001}), store_d({0, 1e16, -1.5, 7})};
    EXPECT_EQ(debug_text(two, true),
              "[\n"
              "    AvxStoreD(\n"
              "        1.0,\n"
              "        0.5,\n"
              "        -2.0,\n"
              "        0.0001,\n"
              "    ),\n"
              "    AvxStoreD(\n"
              "        0.0,\n"
              "        1e16,\n"
              "        -1.5,\n"
              "        7.0,\n"
              "    ),\n"
              "]");
    const std::vector<AvxStoreF> f{store_f({1, 2, 3, 4, 5, 6, 7, 8})};
    EXPECT_EQ(debug_text(f, true),
              "[\n    AvxStoreF(\n        1.0,\n        2.0,\n        3.0,\n        4.0,\n        5.0,\n"
              "        6.0,\n        7.0,\n        8.0,\n    ),\n]");
    // An empty list stays "[]" on one line even in the alternate form.
    EXPECT_EQ(debug_text(std::span<const AvxStoreD>{}, true), "[]");
}

// The pairs bound fixed notation to magnitudes from 0.0001 up to below 1e16. For example,
// 9999999999999998.0 stays fixed while 1e16 switches to exponent form. Digits are the shortest
// that read back to the same double, so 1.0 / 3.0 prints sixteen threes.
TEST(AvxStore, LaneFormatDouble) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<double, std::string>> cases{
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1.0, "1.0"},
        {-0.5, "-0.5"},
        {100.0, "100.0"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456.789, "123456.789"},
        {0.0001, "0.0001"},           // at the threshold: fixed
        {0.00012345, "0.00012345"},
        {9.999999999999999e-05, "9.999999999999999e-5"},
        {1e-5, "1e-5"},
        {-2.5e-10, "-2.5e-10"},
        {5e-324, "5e-324"},
        {1.5e15, "1500000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1e16"},
        {2.5e16, "2.5e16"},
        {1.7976931348623157e308, "1.7976931348623157e308"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {inf, "inf"},
        {-inf, "-inf"},
    };
    // The expected text is streamed as the failure message so a failing case can be told apart
    // within the loop.
    for (const auto& [v, want] : cases) EXPECT_EQ(lane_d(v), want) << want;
}

// Float lanes take the shortest digits for float, not for the widened double: 0.1f prints "0.1"
// and 1.0f / 3.0f prints eight significant digits.
TEST(AvxStore, LaneFormatFloat) {
    const std::vector<std::pair<float, std::string>> cases{
        {0.1f, "0.1"},
        {-0.0f, "-0.0"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216.0"},
        {1e-5f, "1e-5"},
        {1e16f, "1e16"},
        {3.4028235e38f, "3.4028235e38"},
        {1e-45f, "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& [v, want] : cases) EXPECT_EQ(lane_f(v), want) << want;
}

}  // namespace
}  // namespace kelto
