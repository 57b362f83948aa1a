/*
 * Builds and runs the coprime-factor DCT-III. build_dct3_coprime_indices makes the three index
 * tables, and Dct3CoprimeRemap folds each block into Q rows of P with them.
 * Dct3Coprime::transform_block chains the remap, the row executor, a transpose, the column
 * executor and an output gather through one caller-supplied scratch. make_dct3_coprime puts the
 * longer executor first, checks coprimality with a binary gcd and picks a transposer by sample
 * type. The constructor validates tables, transposer and lengths once, so the block path relies on
 * those checks plus remap's own.
 */
#include "type3/coprime.h"

#include <algorithm>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "checked.h"
#include "coprime_index.h"
#include "panic.h"

namespace kelto {

namespace {

using coprime::fold;
using coprime::magnitude;

// Binary gcd; gcd(0, m) = m.
std::uint64_t stein_gcd(std::uint64_t a, std::uint64_t b) {
    if (a == 0) return b;
    if (b == 0) return a;
    // shift is the power of two common to both. For gcd(12, 18): a|b = 30 gives shift 1, a becomes
    // 3, b goes 9, then 6 and 3, then 0, and the result is 3 << 1 = 6.
    const int shift = __builtin_ctzll(a | b);
    // a is made odd once, and the loop keeps it odd: subtracting the smaller odd value leaves b
    // even until its next shift.
    a >>= __builtin_ctzll(a);
    while (b != 0) {
        b >>= __builtin_ctzll(b);
        if (a > b) std::swap(a, b);
        b -= a;
    }
    return a << shift;
}

}  // namespace

DctResult<Dct3CoprimeIndices> build_dct3_coprime_indices(std::uint64_t p, std::uint64_t q) {
    // Fails, without allocating, when P*Q does not fit in 64 bits.
    const auto length = coprime::table_length(p, q);
    if (!length) return std::unexpected(length.error());
    const std::uint64_t n = *length;

    // Each table is allocated zeroed; the first failed allocation returns its error and frees the
    // tables already made.
    auto input_map = AlignedBuffer<std::int64_t>::zeroed(n);
    if (!input_map) return std::unexpected(input_map.error());
    auto diff_map = AlignedBuffer<std::uint64_t>::zeroed(n);
    if (!diff_map) return std::unexpected(diff_map.error());
    auto output_map = AlignedBuffer<std::uint64_t>::zeroed(n);
    if (!output_map) return std::unexpected(output_map.error());

    // Once a table of n words exists, n < 2^61, so 2n and every index fit.
    for (std::uint64_t i = 0; i < q; ++i)
        for (std::uint64_t r = 0; r < p; ++r) {
            // Example with P = 3, Q = 2, N = 6: entry i = 1, r = 2 gets v = 3 + 4 = 7 >= 6, stored
            // as 7 - 12 = -5, so input 5 negated. Its diff is |4 - 3| = 1. Row 0 always has v =
            // r*Q < N.
            const std::uint64_t v = i * p + r * q;
            (*input_map)[i * p + r] =
                v < n ? static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v) - static_cast<std::int64_t>(2 * n);
            (*diff_map)[i * p + r] = r * q > i * p ? r * q - i * p : i * p - r * q;
        }
    // Combines l's residues modulo 2Q and 2P, each passed through coprime::fold, into position a +
    // Q*b of the transposed array, where Q*b selects one of its P rows of length Q; the
    // constructor rejects any entry >= N.
    for (std::uint64_t l = 0; l < n; ++l) (*output_map)[l] = fold(l % (2 * q), q) + q * fold(l % (2 * p), p);

    return Dct3CoprimeIndices{std::move(*input_map), std::move(*diff_map), std::move(*output_map), p};
}

template <class T>
void Dct3CoprimeRemap<T>::remap(std::span<const T> source, std::span<T> destination,
                                std::span<const std::int64_t> input_map, std::span<const std::uint64_t> diff_map,
                                std::uint64_t width) const {
    const std::size_t n = destination.size();
    // All size checks come before the empty-block return, so mismatched spans panic even when N is
    // 0.
    if (source.size() != n || input_map.size() < n || diff_map.size() < n)
        panic("coprime DCT-III remap tables are shorter than the block");
    // An empty block returns before the width test, so width 0 is accepted only when N is 0.
    if (n == 0) return;
    if (width == 0 || n % width != 0) panic("coprime DCT-III remap width does not divide the block");
    const T* x = source.data();
    T* w = destination.data();
    // A negative table entry reads the input at its magnitude, negated. Every read is
    // range-checked against N, so a bad table panics instead of reading past the block.
    auto at = [&](std::int64_t index) {
        const std::uint64_t m = magnitude(index);
        if (m >= n) panic("coprime DCT-III remap index out of range");
        return index < 0 ? -x[m] : x[m];
    };
    // Row 0 copies one input per entry and takes no diff term.
    for (std::size_t r = 0; r < width; ++r) w[r] = at(input_map[r]);
    for (std::size_t row = width; row < n; row += width) {
        w[row] = at(input_map[row]);
        for (std::size_t r = 1; r < width; ++r) {
            const std::size_t l = row + r;
            const T a = at(input_map[l]);
            // diff_map is unsigned, so the second term is never negated. With P = 3, Q = 2, entry
            // 5 becomes -x[5] + x[1].
            w[l] = a + at(static_cast<std::int64_t>(diff_map[l]));
        }
    }
}

template <class T>
Dct3Coprime<T>::Dct3Coprime(Dct3CoprimeIndices tables, ExecutorHandle<T> first, ExecutorHandle<T> second,
                            TransposerHandle<T> transposer, Dct3CoprimeRemapHandle<T> remap)
    : tables_(std::move(tables)),
      first_(std::move(first)),
      second_(std::move(second)),
      transposer_(std::move(transposer)),
      remap_(std::move(remap)),
      first_length_(first_->length()),
      second_length_(second_->length()),
      length_(0),
      first_scratch_length_(first_->scratch_length()),
      second_scratch_length_(second_->scratch_length()),
      scratch_length_(0) {
    // A product that overflows or is zero panics, so length_ is positive from here on.
    const auto n = checked_mul(first_length_, second_length_);
    if (!n || *n == 0) panic("coprime DCT-III needs two non-empty inner lengths");
    length_ = *n;
    // The block kernel indexes all of these with positions below N.
    if (tables_.width != first_length_ || tables_.input_map.size() != length_ ||
        tables_.diff_map.size() != length_ || tables_.output_map.size() != length_)
        panic("coprime DCT-III index tables do not match the inner lengths");
    if (transposer_->width() != first_length_ || transposer_->height() != second_length_)
        panic("coprime DCT-III transposer does not match the inner lengths");
    // Checked once here so the output gather in transform_block can index columns without a
    // per-element test.
    for (std::uint64_t i = 0; i < length_; ++i)
        if (tables_.output_map[i] >= length_) panic("coprime DCT-III output map out of range");
    // The inner executors run one after the other on the same region, so only the larger of their
    // scratch lengths is reserved.
    const std::uint64_t inner = std::max(first_scratch_length_, second_scratch_length_);
    const auto thrice = checked_mul(length_, 3);
    const auto total = thrice ? checked_add(*thrice, inner) : std::nullopt;
    // A requirement too large to express can never be met: every allocation
    // of it fails with OutOfMemory instead of wrapping.
    scratch_length_ = total.value_or(std::numeric_limits<std::uint64_t>::max());
}

template <class T>
Status Dct3Coprime<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    const std::size_t n = length_;
    const std::size_t p = first_length_;
    const std::size_t q = second_length_;
    const std::size_t s = std::max(first_scratch_length_, second_scratch_length_);
    // The scratch is cut as N folded rows, then N transposed values, then the larger inner
    // scratch; the slices assume scratch holds at least 2N + s values.
    const std::span<T> rows = scratch.first(n);
    const std::span<T> columns = scratch.subspan(n, n);
    const std::span<T> inner = scratch.subspan(2 * n, s);

    remap_->remap(std::span<const T>(x, n), rows, tables_.input_map.span(), tables_.diff_map.span(), p);
    // i starts at 1, so the first entry of row 0 is not doubled.
    for (std::size_t i = 1; i < q; ++i) rows[i * p] = rows[i * p] + rows[i * p];
    // One call covers all Q rows, since the buffer holds Q consecutive blocks of P values; an
    // error returns before y is touched.
    if (auto st = first_->execute_with_scratch(rows, inner); !st) return st;
    // With width P and height Q, the transposer leaves P rows of Q values in columns.
    transposer_->transpose(rows, columns);
    for (std::size_t c = 0; c < p; ++c) columns[c * q] = columns[c * q] + columns[c * q];
    if (auto st = second_->execute_with_scratch(columns, inner); !st) return st;
    const std::uint64_t* out = tables_.output_map.data();
    // y is written only here, after remap has read all of x, which is why x may equal y.
    for (std::size_t l = 0; l < n; ++l) y[l] = columns[out[l]];
    return {};
}

template <class T>
PlanResult<T> make_dct3_coprime(ExecutorHandle<T> first, ExecutorHandle<T> second) {
    // After the swap, p >= q, so the longer factor always drives the rows and the tables.
    if (second->length() > first->length()) std::swap(first, second);
    const std::uint64_t p = first->length();
    const std::uint64_t q = second->length();
    // Any pair sharing a factor stops the build; gcd(0, m) = m also catches a zero length unless
    // the other length is 1.
    if (stein_gcd(p, q) != 1)
        panic("Internal error: co-prime DCT-III called on non-coprime dimensions " + std::to_string(p) + "x" +
              std::to_string(q));
    // gcd(1, 0) = 1, yet an empty factor leaves nothing to transform.
    if (q == 0) panic("coprime DCT-III cannot be built over a zero-length transform");

    // Table errors (overflow or allocation) are returned and both executor handles are released
    // with this frame.
    auto tables = build_dct3_coprime_indices(p, q);
    if (!tables) return std::unexpected(tables.error());

    TransposerHandle<T> transposer;
    // float uses the shared make_transposer; double uses ScalarTransposer, both sized P wide and Q
    // high as the constructor requires.
    if constexpr (std::is_same_v<T, float>)
        transposer = make_transposer(p, q);
    else
        transposer = std::make_shared<const ScalarTransposer<T>>(p, q);
    // The remap holds no state; one instance is made per plan and kept by handle.
    auto remap = std::make_shared<const Dct3CoprimeRemap<T>>();
    return std::make_shared<const Dct3Coprime<T>>(std::move(*tables), std::move(first), std::move(second),
                                                  std::move(transposer), std::move(remap));
}

// Explicitly instantiates the remap, the executor and the builder for float and double.
template class Dct3CoprimeRemap<float>;
template class Dct3CoprimeRemap<double>;
template class Dct3Coprime<float>;
template class Dct3Coprime<double>;
template PlanResult<float> make_dct3_coprime<float>(ExecutorHandle<float>, ExecutorHandle<float>);
template PlanResult<double> make_dct3_coprime<double>(ExecutorHandle<double>, ExecutorHandle<double>);

}  // namespace kelto
