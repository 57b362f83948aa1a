/*
 * Builds the split-form rotation tables of the AVX DCT-IV executors. Each group of lane-count
 * indices adds one cosine vector and then one sine vector, with unused lanes left at 0. Space is
 * reserved up front, and an allocation failure is returned as an `OutOfMemory` result instead of
 * being thrown.
 */
#include "avx/type4/dct4_twiddles.h"

#include <array>
#include <new>
#include <stdexcept>

#include "avx/table_lanes.h"
#include "complex.h"
#include "twiddles.h"

namespace kelto {
namespace {

// A table of `vectors` entries, or `OutOfMemory`(count) when it cannot be
// allocated (a count past what a vector can hold included).
template <class T>
DctResult<AvxTable<T>> reserved(std::uint64_t vectors, std::uint64_t count) {
    AvxTable<T> table;
    try {
        // Reserving here means the later push_backs never reallocate. A length_error (count past
        // max_size) is reported the same way as bad_alloc, with the caller's count rather than the
        // vector count.
        table.reserve(vectors);
    } catch (const std::bad_alloc&) {
        return std::unexpected(DctError::out_of_memory(count));
    } catch (const std::length_error&) {
        return std::unexpected(DctError::out_of_memory(count));
    }
    return table;
}

}  // namespace

template <class T>
DctResult<AvxTable<T>> make_avx_dct4_radix2_twiddles(std::uint64_t n, std::uint64_t big_n) {
    constexpr std::size_t L = kLanes<T>;
    // Rounded up: n = 10 in f64 (4 lanes) gives 3 groups and 6 vectors, and lanes 2 and 3 of the
    // last group stay 0.
    const std::uint64_t groups = (n + L - 1) / L;
    auto reserved_table = reserved<T>(2 * groups, n);
    if (!reserved_table) return reserved_table;
    AvxTable<T>& table = *reserved_table;
    for (std::uint64_t g = 0; g < groups; ++g) {
        // Value-initialised, so lanes past n hold 0.
        std::array<T, L> c{};
        std::array<T, L> s{};
        for (std::size_t l = 0; l < L && g * L + l < n; ++l) {
            const Complex<T> t = make_fft_twiddle<T>(2 * (g * L + l) + 1, 8 * big_n);
            c[l] = t.re;
            // The sine is negated back to a positive rotation.
            s[l] = -t.im;
        }
        table.push_back(store_of<T>(c));
        table.push_back(store_of<T>(s));
    }
    return reserved_table;
}

template <class T>
DctResult<AvxTable<T>> make_avx_dct4_mixed_radix_twiddles(std::uint64_t p, std::uint64_t m, std::uint64_t big_n) {
    constexpr std::size_t L = kLanes<T>;
    // p = 5 gives 2 pairs; the groups are the outer loop, so all pair vectors of one column group
    // are adjacent.
    const std::uint64_t pairs = (p - 1) / 2;
    const std::uint64_t groups = (m + L - 1) / L;
    auto reserved_table = reserved<T>(2 * pairs * groups, pairs * m);
    if (!reserved_table) return reserved_table;
    AvxTable<T>& table = *reserved_table;
    for (std::uint64_t g = 0; g < groups; ++g)
        for (std::uint64_t j = 0; j < pairs; ++j) {
            std::array<T, L> c{};
            std::array<T, L> s{};
            for (std::size_t l = 0; l < L && g * L + l < m; ++l) {
                const Complex<T> t = make_dct4_twiddle<T>(p, j, g * L + l, big_n);
                c[l] = t.re;
                s[l] = t.im;
            }
            table.push_back(store_of<T>(c));
            table.push_back(store_of<T>(s));
        }
    return reserved_table;
}

// Explicit instantiations, so other units can link to these templates.
template DctResult<AvxTable<double>> make_avx_dct4_radix2_twiddles<double>(std::uint64_t, std::uint64_t);
template DctResult<AvxTable<float>> make_avx_dct4_radix2_twiddles<float>(std::uint64_t, std::uint64_t);
template DctResult<AvxTable<double>> make_avx_dct4_mixed_radix_twiddles<double>(std::uint64_t, std::uint64_t, std::uint64_t);
template DctResult<AvxTable<float>> make_avx_dct4_mixed_radix_twiddles<float>(std::uint64_t, std::uint64_t, std::uint64_t);

}  // namespace kelto
