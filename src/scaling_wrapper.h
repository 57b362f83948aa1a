// Normalisation of an unnormalised executor: "scale" multiplies by sqrt(2/N);
// "ortho" makes the transform orthonormal, which for some kinds needs a
// correction from the first or last input value besides the factors.
#pragma once

#include <cstdint>
#include <string>

#include "executor.h"
#include "planner.h"

namespace kelto {

enum class InputCorrection : std::uint8_t { None, FirstInput, LastInput, BothEnds };

template <class T>
class ScalingWrapper final : public DctExecutor<T> {
public:
    struct Factors {
        bool scale_first = false;
        T first_factor = 1;
        bool scale_last = false;
        T last_factor = 1;
        InputCorrection correction = InputCorrection::None;
        T correction_coefficient = 0;
        T overall = 1;
        bool apply_factor = true;
        // The mode these factors implement; only described, never applied.
        Scaling mode = Scaling::Scale;
    };

    ScalingWrapper(Factors factors, ExecutorHandle<T> inner) : f_(factors), inner_(std::move(inner)) {}

    Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const override;
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override;
    std::uint64_t length() const override { return inner_->length(); }
    std::uint64_t scratch_length() const override { return inner_->scratch_length(); }
    std::string describe() const override;

    const Factors& factors() const { return f_; }
    const ExecutorHandle<T>& inner() const { return inner_; }

private:
    // Steps after the inner transform of one block: correction, overall
    // factor, first and last output factors.
    void finish_block(T* y, std::uint64_t n, T x_first, T x_last) const;

    Factors f_;
    ExecutorHandle<T> inner_;
};

}  // namespace kelto
