// MDCT of N coefficients per frame of 2N values through a DCT-IV of length N:
// each frame is folded into N values and transformed straight into the
// output. No window, no scaling; frames do not overlap.
#pragma once

#include <cstdint>
#include <string>
#include <span>
#include <utility>

#include "executor.h"
#include "planner.h"

namespace kelto {

template <class T>
class MdctDct4 final : public DctExecutor<T> {
public:
    MdctDct4(ExecutorHandle<T> inner, std::uint64_t len) : inner_(std::move(inner)), len_(len) {}

    // There is no in-place MDCT: always `InvalidSizeMultiplier(N, 2N)`.
    Status execute(std::span<T> buffer) const override;
    Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const override;
    // Input k frames of 2N values, output k blocks of N coefficients.
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override;
    // Coefficients per frame.
    std::uint64_t length() const override { return len_; }
    // N for the folded frame + the inner scratch, asked at every call.
    std::uint64_t scratch_length() const override;
    std::string describe() const override { return describe_with(*this, inner_); }

private:
    ExecutorHandle<T> inner_;
    std::uint64_t len_;
};

// Takes over `inner_dct4`, a DCT-IV of length M: M < 4 gives
// `InvalidSizeMultiplier(M, 4)`, odd M `InvalidSizeMultiplier(M, 2)`, sizes
// that cannot be counted in 64 bits `SizeOverflow`.
template <class T>
PlanResult<T> make_mdct_dct4(ExecutorHandle<T> inner_dct4);

}  // namespace kelto
