// Separable 2-D transform of row-major blocks of h rows of w values: the
// width executor on every row, a transpose, the height executor on every
// column. The result stays transposed (w rows of h values), which keeps both
// passes contiguous; a second plan with the executors swapped undoes it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "executor.h"
#include "transpose.h"

namespace kelto {

template <class T>
class DctExecutor2D {
public:
    virtual ~DctExecutor2D() = default;
    virtual Status execute(std::span<T> buffer) const = 0;
    virtual Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const = 0;
    virtual std::uint64_t width() const = 0;
    virtual std::uint64_t height() const = 0;
    virtual std::uint64_t scratch_length() const = 0;
    // "TwoDims(WxH; width executor, height executor)".
    virtual std::string describe() const = 0;
};

template <class T>
using Executor2DHandle = std::shared_ptr<const DctExecutor2D<T>>;

template <class T>
class TwoDims final : public DctExecutor2D<T> {
public:
    TwoDims(ExecutorHandle<T> width_executor, ExecutorHandle<T> height_executor, TransposerHandle<T> transposer,
            std::uint64_t block, std::uint64_t inner_scratch);

    Status execute(std::span<T> buffer) const override;
    Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const override;
    std::uint64_t width() const override { return w_; }
    std::uint64_t height() const override { return h_; }
    std::uint64_t scratch_length() const override { return block_ + inner_scratch_; }
    std::string describe() const override {
        return "TwoDims(" + std::to_string(w_) + "x" + std::to_string(h_) + "; " + width_executor_->describe() +
               ", " + height_executor_->describe() + ")";
    }

private:
    ExecutorHandle<T> width_executor_;
    ExecutorHandle<T> height_executor_;
    TransposerHandle<T> transposer_;
    std::uint64_t w_;
    std::uint64_t h_;
    std::uint64_t block_;          // w * h
    std::uint64_t inner_scratch_;  // the larger of the two executors' scratch needs
};

// Takes both handles by ownership.
template <class T>
DctResult<Executor2DHandle<T>> plan_2d(ExecutorHandle<T> width_executor, ExecutorHandle<T> height_executor);

}  // namespace kelto
