// DCT-III of N = P*Q with coprime P and Q by the prime-factor index mapping over
// two inner DCT-IIIs, with no twiddle factors: the block is folded into Q rows
// of P values (each entry one input or the signed sum of two), the rows go
// through the length-P executor, the array is transposed, the new rows go
// through the length-Q executor, and a permutation places the N outputs. The
// inner executors weight their first input by 1/2, so the first value of every
// row but the very first is doubled before each pass.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "aligned_buffer.h"
#include "executor.h"
#include "planner.h"
#include "transpose.h"

namespace kelto {

// The index tables of N = P*Q entries, the same for both sample types. Entry
// i*P + r (row i < Q, column r < P) of `input_map` is v = i*P + r*Q, stored as
// v - 2N (negative: the input at 2N - v, negated) when v >= N; `diff_map`
// holds |r*Q - i*P|; `output_map[l]` is the position of the transposed,
// transformed array that output l takes.
struct Dct3CoprimeIndices {
    AlignedBuffer<std::int64_t> input_map;
    AlignedBuffer<std::uint64_t> diff_map;
    AlignedBuffer<std::uint64_t> output_map;
    std::uint64_t width = 0;  // P
};

// `OutOfMemory(P*Q)` when a table cannot be allocated, `SizeOverflow(P, Q)`
// when P*Q does not fit in 64 bits.
DctResult<Dct3CoprimeIndices> build_dct3_coprime_indices(std::uint64_t p, std::uint64_t q);

// The fold of one block into the Q x P array: row 0 and the first entry of
// every row copy one input, every other entry adds two signed inputs.
template <class T>
class Dct3CoprimeRemap {
public:
    // source and destination hold one block each (the same length N); the
    // tables must hold N entries and width must divide N, else a panic.
    void remap(std::span<const T> source, std::span<T> destination, std::span<const std::int64_t> input_map,
               std::span<const std::uint64_t> diff_map, std::uint64_t width) const;
};

template <class T>
using Dct3CoprimeRemapHandle = std::shared_ptr<const Dct3CoprimeRemap<T>>;

template <class T>
class Dct3Coprime final : public BlockExecutor<T, Dct3Coprime<T>> {
public:
    // `first` has length P (the longer), `second` length Q; the tables come
    // from `build_dct3_coprime_indices(P, Q)`, the transposer has width P and
    // height Q.
    Dct3Coprime(Dct3CoprimeIndices tables, ExecutorHandle<T> first, ExecutorHandle<T> second,
                TransposerHandle<T> transposer, Dct3CoprimeRemapHandle<T> remap);

    std::uint64_t length() const override { return length_; }
    // 3N + max(first scratch, second scratch), from the values read at
    // construction. Scratch layout: [0, N) the folded rows, [N, 2N) the
    // transposed rows, then the inner executors' scratch; the last N
    // elements are required but not used.
    std::uint64_t scratch_length() const override { return scratch_length_; }
    std::string describe() const override { return describe_with(*this, first_, second_); }

    std::uint64_t first_length() const { return first_length_; }
    std::uint64_t second_length() const { return second_length_; }

private:
    friend class BlockExecutor<T, Dct3Coprime<T>>;

    // Reads the whole block before writing, so x may equal y; an inner error
    // is returned before any output is written.
    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

    Dct3CoprimeIndices tables_;
    ExecutorHandle<T> first_;
    ExecutorHandle<T> second_;
    TransposerHandle<T> transposer_;
    Dct3CoprimeRemapHandle<T> remap_;
    std::uint64_t first_length_;
    std::uint64_t second_length_;
    std::uint64_t length_;
    std::uint64_t first_scratch_length_;
    std::uint64_t second_scratch_length_;
    std::uint64_t scratch_length_;
};

extern template class Dct3CoprimeRemap<float>;
extern template class Dct3CoprimeRemap<double>;
extern template class Dct3Coprime<float>;
extern template class Dct3Coprime<double>;

// `first` and `second` are DCT-IIIs of coprime lengths, in either order
// (taken over, released on failure); the longer becomes the row transform.
// Stops with a panic when the lengths are not coprime.
template <class T>
PlanResult<T> make_dct3_coprime(ExecutorHandle<T> first, ExecutorHandle<T> second);

}  // namespace kelto
