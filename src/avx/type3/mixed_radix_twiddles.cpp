/*
 * Builds the rotation table for the mixed-radix DCT-III. For each group of L columns, and for each
 * row j below (p-1)/2 within it, the table gets one vector of cosines and then one vector of
 * sines, taken from make_dct3_twiddle.
 */
#include "avx/type3/mixed_radix_twiddles.h"

#include <array>

#include "avx/table_lanes.h"
#include "complex.h"
#include "twiddles.h"

namespace kelto {

template <class T>
AvxTable<T> make_avx_dct3_mixed_radix_twiddles(std::uint64_t p, std::uint64_t m, std::uint64_t n) {
    constexpr std::size_t L = kLanes<T>;
    const std::uint64_t rows = (p - 1) / 2;
    // When m is 0 or 1 there are no columns, so there are no groups and the table comes back
    // empty.
    const std::uint64_t columns = m > 0 ? m - 1 : 0;
    const std::uint64_t groups = (columns + L - 1) / L;
    AvxTable<T> table;
    // Each group adds exactly two vectors per row, so this reserve matches the final size.
    table.reserve(2 * rows * groups);
    for (std::uint64_t g = 0; g < groups; ++g) {
        for (std::uint64_t j = 0; j < rows; ++j) {
            std::array<T, L> c{};
            std::array<T, L> s{};
            for (std::size_t l = 0; l < L; ++l) {
                const std::uint64_t col = g * L + 1 + l;
                // Columns start at 1. For example, with L = 4 and m = 6 there are 5 columns and 2
                // groups. The second group holds only column 5, and its lanes 1 to 3 stay zero.
                if (col > columns) break;
                const Complex<T> t = make_dct3_twiddle<T>(p, j, col, n);
                c[l] = t.re;
                s[l] = t.im;
            }
            table.push_back(store_of<T>(c));
            table.push_back(store_of<T>(s));
        }
    }
    return table;
}

template AvxTable<float> make_avx_dct3_mixed_radix_twiddles<float>(std::uint64_t, std::uint64_t, std::uint64_t);
template AvxTable<double> make_avx_dct3_mixed_radix_twiddles<double>(std::uint64_t, std::uint64_t, std::uint64_t);

}  // namespace kelto
