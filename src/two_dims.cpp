/*
 * Runs a separable 2-D transform over consecutive w*h blocks. plan_2d rejects empty or overflowing
 * sizes, picks a transposer by precision and builds TwoDims. execute allocates zeroed scratch on
 * every call and hands it to execute_with_scratch. Scratch starts with one block that receives the
 * width pass's output, followed by one area that the width pass and then the height pass use in
 * turn.
 */
#include "two_dims.h"

#include <algorithm>

#include "checked.h"

namespace kelto {

// w_ and h_ read the executors through the members, which works because those members are
// declared, and so initialised, before w_ and h_.
template <class T>
TwoDims<T>::TwoDims(ExecutorHandle<T> width_executor, ExecutorHandle<T> height_executor,
                    TransposerHandle<T> transposer, std::uint64_t block, std::uint64_t inner_scratch)
    : width_executor_(std::move(width_executor)),
      height_executor_(std::move(height_executor)),
      transposer_(std::move(transposer)),
      w_(width_executor_->length()),
      h_(height_executor_->length()),
      block_(block),
      inner_scratch_(inner_scratch) {}

template <class T>
Status TwoDims<T>::execute(std::span<T> buffer) const {
    auto scratch = AlignedBuffer<T>::zeroed(scratch_length());
    if (!scratch) return std::unexpected(scratch.error());
    return execute_with_scratch(buffer, scratch->span());
}

template <class T>
Status TwoDims<T>::execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const {
    // This test also governs the loop: an empty buffer passes it and nothing is transformed.
    if (buffer.size() % block_ != 0)
        return std::unexpected(DctError::invalid_size_multiplier(buffer.size(), block_));
    if (scratch.size() < scratch_length())
        return std::unexpected(DctError::invalid_scratch_size(scratch_length(), scratch.size()));
    std::span<T> intermediate = scratch.first(block_);
    // Both passes use the same region, one after the other, each only its own length.
    std::span<T> width_scratch = scratch.subspan(block_, width_executor_->scratch_length());
    std::span<T> height_scratch = scratch.subspan(block_, height_executor_->scratch_length());
    for (std::size_t start = 0; start < buffer.size(); start += block_) {
        std::span<T> block = buffer.subspan(start, block_);
        // A failing pass returns at once, and earlier blocks keep their results.
        if (auto r = width_executor_->execute_out_of_place_with_scratch(block, intermediate, width_scratch); !r) return r;
        // The transpose writes back into the block, so the height pass runs in place on contiguous
        // data.
        transposer_->transpose(intermediate, block);
        if (auto r = height_executor_->execute_with_scratch(block, height_scratch); !r) return r;
    }
    return {};
}

template <class T>
DctResult<Executor2DHandle<T>> plan_2d(ExecutorHandle<T> width_executor, ExecutorHandle<T> height_executor) {
    const std::uint64_t w = width_executor->length();
    const std::uint64_t h = height_executor->length();
    // Checked first because block_ later serves as a divisor in execute_with_scratch.
    if (w == 0 || h == 0) return std::unexpected(DctError::zero_sized_dct());
    const auto block = checked_mul(w, h);
    if (!block) return std::unexpected(DctError::size_overflow(w, h));
    const std::uint64_t inner = std::max(width_executor->scratch_length(), height_executor->scratch_length());
    // Ensures that scratch_length(), block plus inner, cannot overflow; e.g. 3x5 with scratch
    // needs of 4 and 7 gives 15 + 7 = 22.
    if (!checked_add(*block, inner)) return std::unexpected(DctError::size_overflow(*block, inner));
    TransposerHandle<T> transposer;
    if constexpr (std::is_same_v<T, float>) transposer = make_transposer(w, h);
    else transposer = std::make_shared<const ScalarTransposer<T>>(w, h);
    return std::make_shared<const TwoDims<T>>(std::move(width_executor), std::move(height_executor),
                                              std::move(transposer), *block, inner);
}

template class TwoDims<float>;
template class TwoDims<double>;
template DctResult<Executor2DHandle<float>> plan_2d<float>(ExecutorHandle<float>, ExecutorHandle<float>);
template DctResult<Executor2DHandle<double>> plan_2d<double>(ExecutorHandle<double>, ExecutorHandle<double>);

}  // namespace kelto
