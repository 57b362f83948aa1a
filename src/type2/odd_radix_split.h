// Regrouping that starts every portable odd-radix (3 to 13) DCT-II step.
#pragma once

#include <cstddef>

namespace kelto {

// For radix P = 2h+1 and a block x of P m values taken in groups of P: row 0
// gets the middle value of each group, row r (r = 1..h) the sum of the pair
// (r-1, P-r) and row r+h their difference, negated in odd groups. Rows are m
// apart in `rows`; the block is only read.
template <class T, unsigned P>
void split_odd_radix(const T* x, T* rows, std::size_t m) {
    constexpr std::size_t h = (P - 1) / 2;
    for (std::size_t i = 0; i < m; ++i) rows[i] = x[P * i + h];
    for (std::size_t r = 1; r <= h; ++r) {
        T* sums = rows + r * m;
        T* difs = rows + (r + h) * m;
        for (std::size_t i = 0; i < m; ++i) {
            const T a = x[P * i + r - 1];
            const T b = x[P * i + P - r];
            const T d = a - b;
            sums[i] = a + b;
            difs[i] = (i % 2 == 1) ? -d : d;
        }
    }
}

}  // namespace kelto
