// The FFT engine aborts the process when one of its own allocations fails:
// with the address space capped a little above its current size, a child
// process asks for FFTs and transforms far larger than the cap allows and must
// get OutOfMemory back, while a small one still plans and runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "capped_child.h"
#include "error.h"
#include "fft_engine.h"
#include "planner.h"
#include "environment.h"

namespace {

using kelto::DctError;
using kelto::DctErrorKind;
using kelto::Direction;

constexpr std::uint64_t kHeadroom = std::uint64_t{32} << 20;

using Case = std::string (*)();

// Runs every case in one child whose address space is capped at its current
// size + 32 MiB. Each case returns an empty string when it behaved. Exit code
// 0: all behaved; 1: some did not (their texts come back).
kelto::test::ChildOutcome run_capped(const std::vector<std::pair<const char*, Case>>& cases) {
    return kelto::test::run_in_child([&](std::string& report) {
        if (!kelto::test::cap_address_space(kHeadroom)) return kelto::test::kCannotCap;
        alarm(120);
        for (const auto& [name, run] : cases) {
            std::string failure;
            try {
                failure = run();
            } catch (const std::exception& e) {
                failure = std::string("threw ") + e.what();
            }
            if (!failure.empty()) report += std::string(name) + ": " + failure + "\n";
        }
        return report.empty() ? 0 : 1;
    });
}

template <class R>
std::string expect_out_of_memory(const R& r) {
    if (r) return "was built";
    if (r.error().kind == DctErrorKind::OutOfMemory) return {};
    return "gave " + kelto::dct_error_debug(r.error());
}

// A kind whose planner may re-express the engine's refusal as an FFT failure
// (DCT-IV family) must still carry the refusal's text.
template <class R>
std::string expect_refused(const R& r) {
    if (r) return "was built";
    const DctError& e = r.error();
    if (e.kind == DctErrorKind::OutOfMemory) return {};
    if (e.kind == DctErrorKind::FftError && kelto::dct_error_message(e).find("allocate") != std::string::npos)
        return {};
    return "gave " + kelto::dct_error_debug(e);
}

template <class T>
std::string small_fft_still_runs() {
    auto fft = kelto::make_complex_fft<T>(4096, Direction::Forward);
    if (!fft) return "small FFT refused: " + kelto::dct_error_debug(fft.error());
    std::vector<kelto::Complex<T>> data(4096);
    data[1] = {T(1), T(0)};
    if (!(*fft)->execute_with_scratch(data, {})) return "small FFT failed to run";
    if (data[0].re != T(1)) return "small FFT gave a wrong value";
    auto dct = kelto::plan_kind<T>(kelto::TransformKind::Dct2, 4099, kelto::Scaling::None);
    if (!dct) return "small DCT-II refused: " + kelto::dct_error_debug(dct.error());
    std::vector<T> x(4099, T(1));
    if (!(*dct)->execute(x) || x[0] != T(4099)) return "small DCT-II gave a wrong result";
    return {};
}

template <class T>
std::vector<std::pair<const char*, Case>> cases() {
    using kelto::Scaling;
    using kelto::TransformKind;
    return {
        // First, while the refused cases below have not yet left freed memory
        // in the address space: what fits is still planned and run.
        {"small transforms", &small_fft_still_runs<T>},
        // Prime lengths, where the engine's working memory is largest.
        {"real FFT 999983", [] { return expect_out_of_memory(kelto::make_real_fft<T>(999983)); }},
        {"complex FFT 4194301",
         [] { return expect_out_of_memory(kelto::make_complex_fft<T>(4194301, Direction::Inverse)); }},
        {"power-of-two complex FFT 2^24",
         [] { return expect_out_of_memory(kelto::make_complex_fft<T>(1u << 24, Direction::Forward)); }},
        {"DCT-II 1999966",
         [] { return expect_refused(kelto::plan_kind<T>(TransformKind::Dct2, 1999966, Scaling::None)); }},
        {"DST-III 1999966",
         [] { return expect_refused(kelto::plan_kind<T>(TransformKind::Dst3, 1999966, Scaling::Ortho)); }},
        {"DCT-IV 1999993",
         [] { return expect_refused(kelto::plan_kind<T>(TransformKind::Dct4, 1999993, Scaling::None)); }},
        {"DCT-I 999984",
         [] { return expect_refused(kelto::plan_kind<T>(TransformKind::Dct1, 999984, Scaling::None)); }},
    };
}

template <class T>
void expect_refusals_without_abort() {
    if (kelto::test::kUnderAsan) GTEST_SKIP() << kelto::test::kAsanCapReason;
    const auto out = run_capped(cases<T>());
    if (!out.capped) GTEST_SKIP() << "the address space cannot be capped here";
    EXPECT_TRUE(out.exited) << "the capped process died of signal " << out.signal;
    EXPECT_EQ(out.code, 0) << out.text;
}

TEST(FftEngineMemory, RefusesWhatTheAddressSpaceCannotHoldF64) { expect_refusals_without_abort<double>(); }
TEST(FftEngineMemory, RefusesWhatTheAddressSpaceCannotHoldF32) { expect_refusals_without_abort<float>(); }

}  // namespace
