/*
 * Builds and runs the prime-factor DCT-II of length N = n1*n2 with coprime factors.
 * make_dct2_coprime puts the longer inner executor first and rejects non-coprime or empty lengths.
 * build_dct2_coprime_indices then computes four tables: where each input sample lands, which
 * output each table position writes, and up to two signed source positions per table position.
 * Dct2Coprime checks those tables against its executors and transposer once, at construction.
 * transform_block gathers the input, runs the shorter transform, transposes, runs the longer one
 * and lets a remap object write the outputs; the float remap is chosen once per process by CPU
 * features.
 */
#include "type2/coprime.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "avx/pfa_dct2_remap.h"
#include "checked.h"
#include "coprime_index.h"
#include "cpu_features.h"
#include "panic.h"

namespace kelto {

namespace {

using coprime::fold;
using coprime::magnitude;

}  // namespace

// The tables depend only on n1 and n2 and carry no sample type, so one result serves float and
// double plans alike.
DctResult<Dct2CoprimeIndices> build_dct2_coprime_indices(std::uint64_t n1, std::uint64_t n2) {
    const auto length = coprime::table_length(n1, n2);
    if (!length) return std::unexpected(length.error());
    const std::uint64_t n = *length;

    // Once a table of n words exists, n < 2^61, so 2n and every signed index
    // below fit in 64 bits.
    auto input_map = AlignedBuffer<std::uint64_t>::zeroed(n);
    if (!input_map) return std::unexpected(input_map.error());
    auto primary = AlignedBuffer<std::int64_t>::zeroed(n);
    if (!primary) return std::unexpected(primary.error());
    auto secondary = AlignedBuffer<std::int64_t>::zeroed(n);
    if (!secondary) return std::unexpected(secondary.error());
    auto output = AlignedBuffer<std::uint64_t>::zeroed(n);
    if (!output) return std::unexpected(output.error());
    // Returning here keeps the loops below from writing s[n1*i] into empty buffers when one length
    // is zero.
    if (n == 0) return Dct2CoprimeIndices{std::move(*input_map), std::move(*primary), std::move(*secondary),
                                          std::move(*output)};

    auto& p = *input_map;
    auto& q = *primary;
    auto& r = *secondary;
    auto& s = *output;
    const std::int64_t a = static_cast<std::int64_t>(n1);
    const std::int64_t b = static_cast<std::int64_t>(n2);
    const std::int64_t sn = static_cast<std::int64_t>(n);

    // Input order: sample i lands where both of its folded residues point.
    for (std::uint64_t i = 0; i < n; ++i)
        p[n2 * fold(i % (2 * n1), n1) + fold(i % (2 * n2), n2)] = i;

    // Sum index k1*n2 + k2*n1 of each transformed value, reflected past N.
    for (std::int64_t j = 0; j < b; ++j)
        for (std::int64_t c = 0; c < a; ++c) {
            // d stays below 2N - n1 - n2. It never equals N, since coprimality would force j = 0
            // and then c = n1. Example: with n1 = 3, n2 = 2, j = 1, c = 2 give d = 7, stored as 7
            // - 12 = -5.
            const std::int64_t d = a * j + b * c;
            q[a * j + c] = d < sn ? d : d - 2 * sn;
        }
    // Difference index |k1*n2 - k2*n1|.
    for (std::int64_t k = 0; k < b; ++k)
        for (std::int64_t t = 0; t < a; ++t) {
            // Same layout as q, position n1*k + t; |d| stays below N because both n2*t and n1*k
            // do.
            const std::int64_t d = b * t - a * k;
            r[a * k + t] = d < 0 ? -d : d;
        }

    // Output order: row 0 and column 0 are exact outputs; the inner positions
    // take the difference index for the first half of them, the sum index after.
    for (std::uint64_t c = 0; c < n1; ++c) s[c] = static_cast<std::uint64_t>(q[c]);
    // half counts the inner positions (off row 0 and column 0) halved. The product is even unless
    // both lengths are even, which coprimality excludes.
    const std::uint64_t half = (n1 - 1) * (n2 - 1) / 2;
    std::uint64_t counter = 0;
    // Example with n1 = 3, n2 = 2 and half = 1: row 0 copies q, s[3] = q[3] = 3, s[4] = r[4] = 1
    // and s[5] = |q[5]| = 5. This gives s = {0, 2, 4, 3, 1, 5}.
    for (std::uint64_t i = 1; i < n2; ++i) {
        s[n1 * i] = static_cast<std::uint64_t>(q[n1 * i]);
        for (std::uint64_t k = 1; k < n1; ++k, ++counter)
            s[n1 * i + k] = counter < half ? static_cast<std::uint64_t>(r[n1 * i + k]) : magnitude(q[n1 * i + k]);
    }

    // Renumber sources by table position. Inconsistent lengths (not coprime)
    // would break the permutation; they stop here instead of indexing out of range.
    {
        // inv maps each output index back to the table position that writes it. The first loop
        // panics on an entry of N or more, the second when two positions name the same output.
        auto inverse = AlignedBuffer<std::uint64_t>::zeroed(n);
        if (!inverse) return std::unexpected(inverse.error());
        auto& inv = *inverse;
        for (std::uint64_t i = 0; i < n; ++i) {
            if (s[i] >= n) panic("coprime output table is not a permutation");
            inv[s[i]] = i;
        }
        for (std::uint64_t i = 0; i < n; ++i)
            if (inv[s[i]] != i) panic("coprime output table is not a permutation");
        // After this loop q and r name table positions instead of output indices, and q keeps its
        // sign. In the 3 x 2 example q becomes {0, 1, 2, 3, 5, -5} and r becomes {0, 1, 2, 3, 4,
        // 4}.
        for (std::uint64_t l = 0; l < n; ++l) {
            const std::uint64_t qm = magnitude(q[l]);
            const std::uint64_t rm = static_cast<std::uint64_t>(r[l]);
            if (qm >= n || rm >= n) panic("coprime source index out of range");
            const std::int64_t qv = static_cast<std::int64_t>(inv[qm]);
            q[l] = q[l] < 0 ? -qv : qv;
            r[l] = static_cast<std::int64_t>(inv[rm]);
        }
    }

    // Signs: the term that already names this position stays positive, the
    // other one carries the reflection.
    for (std::uint64_t l = 0; l < n; ++l) {
        // Positions whose two sources coincide keep both unchanged.
        if (q[l] == r[l]) continue;
        // In the example, position 4 has r = 4, so its q of 5 stays positive. Position 5 keeps q =
        // -5, so the remap writes y[5] = src[4] - src[5].
        if (r[l] == static_cast<std::int64_t>(l)) {
            q[l] = static_cast<std::int64_t>(magnitude(q[l]));
        } else if (q[l] >= 0) {
            // Otherwise a non-negative q leaves the negation to r.
            r[l] = -r[l];
        }
    }

    return Dct2CoprimeIndices{std::move(*input_map), std::move(*primary), std::move(*secondary), std::move(*output)};
}

// Writes destination[output[l]] for each l. Copy positions read only the magnitude of primary, so
// its sign plays no part there.
template <class T>
void Dct2CoprimeRemap<T>::remap(std::span<const T> source, std::span<T> destination,
                                std::span<const std::uint64_t> output, std::span<const std::int64_t> primary,
                                std::span<const std::int64_t> secondary, std::uint64_t row_length) const {
    const std::size_t n = destination.size();
    // Tables may be longer than the block; only their first n entries are read.
    if (source.size() != n || output.size() < n || primary.size() < n || secondary.size() < n)
        panic("coprime remap tables are shorter than the block");
    if (n == 0) return;
    // A zero row length would make the l % row_length test below divide by zero.
    if (row_length == 0) panic("coprime remap row length is zero");
    const T* src = source.data();
    T* dst = destination.data();
    for (std::size_t l = 0; l < n; ++l) {
        const std::int64_t qv = primary[l];
        const std::uint64_t qm = magnitude(qv);
        const std::uint64_t out = output[l];
        if (out >= n || qm >= n) panic("coprime remap index out of range");
        // With the 3 x 2 tables, positions 0 to 3 copy, position 4 writes src[5] + src[4] and
        // position 5 writes src[4] - src[5].
        if (l < row_length || l % row_length == 0) {
            dst[out] = src[qm];
            continue;
        }
        const std::int64_t rv = secondary[l];
        const std::uint64_t rm = magnitude(rv);
        if (rm >= n) panic("coprime remap index out of range");
        const T first = qv < 0 ? -src[qm] : src[qm];
        const T second = rv < 0 ? -src[rm] : src[rm];
        dst[out] = first + second;
    }
}

// The lambda runs once per process as a function-local static, so every call returns the same
// handle. AVX2 with FMA selects the vector remap; any other CPU gets the scalar one.
Dct2RemapHandle<float> select_dct2_coprime_remap_f32() {
    static const Dct2RemapHandle<float> cell = []() -> Dct2RemapHandle<float> {
        if (cpu_has_avx2_fma()) return make_avx_pfa_dct2_remap();
        return std::make_shared<const Dct2CoprimeRemap<float>>();
    }();
    return cell;
}

// first_length_ and the scratch lengths read first_ and second_ inside the initialiser list. This
// works only because those handles are declared, and so initialised, before them; reordering the
// members would read handles that are not yet set.
template <class T>
Dct2Coprime<T>::Dct2Coprime(Dct2CoprimeIndices tables, ExecutorHandle<T> first, ExecutorHandle<T> second,
                            TransposerHandle<T> transposer, Dct2RemapHandle<T> remap)
    : tables_(std::move(tables)),
      first_(std::move(first)),
      second_(std::move(second)),
      transposer_(std::move(transposer)),
      remap_(std::move(remap)),
      first_length_(first_->length()),
      length_(0),
      first_scratch_length_(first_->scratch_length()),
      second_scratch_length_(second_->scratch_length()),
      scratch_length_(0) {
    const std::uint64_t n2 = second_->length();
    const auto n = checked_mul(first_length_, n2);
    // The checked product catches both overflow and a zero inner length; either one stops
    // construction.
    if (!n || *n == 0) panic("coprime DCT-II needs two non-empty inner lengths");
    length_ = *n;
    // The block kernel indexes all of these with positions below N.
    if (tables_.input_map.size() != length_ || tables_.primary.size() != length_ ||
        tables_.secondary.size() != length_ || tables_.output.size() != length_)
        panic("coprime index tables do not match the length");
    // The transposer must turn n1 rows of n2 samples into n2 rows of n1, the layout the first
    // executor and the remap read.
    if (transposer_->width() != n2 || transposer_->height() != first_length_)
        panic("coprime transposer does not match the inner lengths");
    // transform_block gathers x[input_map[i]] without bounds checks, so every entry is verified
    // here once.
    for (std::uint64_t i = 0; i < length_; ++i)
        if (tables_.input_map[i] >= length_) panic("coprime input map out of range");
    const std::uint64_t inner = std::max(first_scratch_length_, second_scratch_length_);
    const auto twice = checked_mul(length_, 2);
    const auto total = twice ? checked_add(*twice, inner) : std::nullopt;
    // On overflow the total saturates at UINT64_MAX instead of wrapping to a small value. For
    // example, N = 6 with inner scratch 0 and 4 gives 16.
    scratch_length_ = total.value_or(UINT64_MAX);
}

template <class T>
Status Dct2Coprime<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    const std::size_t n = length_;
    // The inner executors get exactly the scratch the larger of them asks for.
    scratch = scratch.first(scratch_length_);
    // Scratch layout: [0, N) holds the gathered block, [N, 2N) the transposed block, and the rest
    // goes to the inner executors.
    const auto work = scratch.first(n);
    const auto transformed = scratch.subspan(n, n);
    const auto inner = scratch.subspan(2 * n);

    const std::uint64_t* map = tables_.input_map.data();
    T* a = work.data();
    // Gathers the input into n1 rows of n2 samples in the order set by the input map.
    for (std::size_t i = 0; i < n; ++i) a[i] = x[map[i]];

    // A failing inner executor returns its status at once, before anything is written to y.
    if (auto st = second_->execute_with_scratch(work, inner); !st) return st;
    transposer_->transpose(work, transformed);
    if (auto st = first_->execute_with_scratch(transformed, inner); !st) return st;
    // The row length passed is n1, the width of each row in the primary and secondary layout.
    remap_->remap(transformed, std::span<T>(y, n), tables_.output.span(), tables_.primary.span(),
                  tables_.secondary.span(), first_length_);
    return {};
}

template <class T>
PlanResult<T> make_dct2_coprime(ExecutorHandle<T> a, ExecutorHandle<T> b) {
    const std::uint64_t len_b = b->length();
    const std::uint64_t len_a = a->length();
    ExecutorHandle<T> first = std::move(a);
    ExecutorHandle<T> second = std::move(b);
    std::uint64_t n1 = len_a, n2 = len_b;
    // Equal lengths keep a as the first executor.
    if (n2 > n1) {
        std::swap(first, second);
        std::swap(n1, n2);
    }
    // A non-coprime pair is a planner error, so it panics rather than returning an error result.
    if (std::gcd(n1, n2) != 1)
        panic("This is an internal configuration error, co-prime algorithm is called on numbers " +
              std::to_string(n1) + "x" + std::to_string(n2) + " that are not relatively primes");
    // gcd(0, 1) = 1, yet an empty factor leaves nothing to transform.
    if (n2 == 0) panic("Coprime DCT-II cannot be built over a zero-length transform");

    // On an allocation or size error the result is returned as is, and the handles taken over are
    // dropped with this frame.
    auto tables = build_dct2_coprime_indices(n1, n2);
    if (!tables) return std::unexpected(tables.error());

    TransposerHandle<T> transposer;
    Dct2RemapHandle<T> remap;
    // Both branches build the transposer as width n2, height n1, which is what the constructor
    // checks. float takes make_transposer and the process-wide remap; double takes the scalar
    // versions.
    if constexpr (std::is_same_v<T, float>) {
        transposer = make_transposer(n2, n1);
        remap = select_dct2_coprime_remap_f32();
    } else {
        transposer = std::make_shared<const ScalarTransposer<T>>(n2, n1);
        remap = std::make_shared<const Dct2CoprimeRemap<T>>();
    }
    return std::make_shared<const Dct2Coprime<T>>(std::move(*tables), std::move(first), std::move(second),
                                                  std::move(transposer), std::move(remap));
}

template class Dct2CoprimeRemap<float>;
template class Dct2CoprimeRemap<double>;
template class Dct2Coprime<float>;
template class Dct2Coprime<double>;
template PlanResult<float> make_dct2_coprime<float>(ExecutorHandle<float>, ExecutorHandle<float>);
template PlanResult<double> make_dct2_coprime<double>(ExecutorHandle<double>, ExecutorHandle<double>);

}  // namespace kelto
