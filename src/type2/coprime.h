// DCT-II of N = n1*n2 with coprime n1 and n2 by a prime-factor index mapping
// over two inner DCT-IIs: the block is permuted into an n1 x n2 array, the rows
// go through the n2 executor, the array is transposed, the new rows go through
// the n1 executor, and a signed index remap turns the 2-D cosine transform into
// the N outputs with additions only (no twiddle factors).
#pragma once

#include <cstdint>
#include <string>
#include <memory>
#include <span>

#include "aligned_buffer.h"
#include "executor.h"
#include "planner.h"
#include "transpose.h"

namespace kelto {

// The four index tables of N = n1*n2 entries each, the same for both sample
// types. A negative entry -v of `primary` or `secondary` stands for the value
// at position v, negated (position 0 is never negated).
struct Dct2CoprimeIndices {
    AlignedBuffer<std::uint64_t> input_map;  // work position i receives input input_map[i]
    AlignedBuffer<std::int64_t> primary;     // first source position of table position j
    AlignedBuffer<std::int64_t> secondary;   // second source position of table position j
    AlignedBuffer<std::uint64_t> output;     // output element written by table position j
};

// n1 the longer and n2 the shorter length, coprime. `OutOfMemory(n1*n2)` when
// a table cannot be allocated, `SizeOverflow(n1, n2)` when n1*n2 does not fit
// in 64 bits.
DctResult<Dct2CoprimeIndices> build_dct2_coprime_indices(std::uint64_t n1, std::uint64_t n2);

// The combination stage: for a row length a, positions in the first row and
// in the first column of each row copy one source value, every other position
// writes the signed sum of two.
template <class T>
class Dct2Remap {
public:
    virtual ~Dct2Remap() = default;
    // source and destination hold one block each (the same length); every
    // table must hold at least that many entries, else a panic.
    virtual void remap(std::span<const T> source, std::span<T> destination, std::span<const std::uint64_t> output,
                       std::span<const std::int64_t> primary, std::span<const std::int64_t> secondary,
                       std::uint64_t row_length) const = 0;
};

template <class T>
using Dct2RemapHandle = std::shared_ptr<const Dct2Remap<T>>;

template <class T>
class Dct2CoprimeRemap final : public Dct2Remap<T> {
public:
    void remap(std::span<const T> source, std::span<T> destination, std::span<const std::uint64_t> output,
               std::span<const std::int64_t> primary, std::span<const std::int64_t> secondary,
               std::uint64_t row_length) const override;
};

// The remap object of the 32-bit coprime executor, shared process-wide.
Dct2RemapHandle<float> select_dct2_coprime_remap_f32();

template <class T>
class Dct2Coprime final : public BlockExecutor<T, Dct2Coprime<T>> {
public:
    // `first` has length n1 (the longer), `second` length n2; the tables come
    // from `build_dct2_coprime_indices(n1, n2)`.
    Dct2Coprime(Dct2CoprimeIndices tables, ExecutorHandle<T> first, ExecutorHandle<T> second,
                TransposerHandle<T> transposer, Dct2RemapHandle<T> remap);

    std::uint64_t length() const override { return length_; }
    // 2N + max(first scratch, second scratch), from the values read at construction.
    std::uint64_t scratch_length() const override { return scratch_length_; }
    std::string describe() const override { return describe_with(*this, first_, second_); }

    std::uint64_t first_length() const { return first_length_; }
    const Transposer<T>& transposer() const { return *transposer_; }

private:
    friend class BlockExecutor<T, Dct2Coprime<T>>;

    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

    Dct2CoprimeIndices tables_;
    ExecutorHandle<T> first_;
    ExecutorHandle<T> second_;
    TransposerHandle<T> transposer_;
    Dct2RemapHandle<T> remap_;
    std::uint64_t first_length_;
    std::uint64_t length_;
    std::uint64_t first_scratch_length_;
    std::uint64_t second_scratch_length_;
    std::uint64_t scratch_length_;
};

extern template class Dct2CoprimeRemap<float>;
extern template class Dct2CoprimeRemap<double>;
extern template class Dct2Coprime<float>;
extern template class Dct2Coprime<double>;

// `a` and `b` are DCT-IIs of coprime lengths, in either order (taken over,
// released on failure); the longer becomes the first executor.
template <class T>
PlanResult<T> make_dct2_coprime(ExecutorHandle<T> a, ExecutorHandle<T> b);

}  // namespace kelto
