// Index arithmetic shared by the coprime (prime-factor) DCT-II and DCT-III
// tables.
#pragma once

#include <cstdint>

#include "checked.h"
#include "error.h"

namespace kelto::coprime {

// Position t of a sequence of period 2m that mirrors [0, m) after itself,
// folded back into [0, m).
inline std::uint64_t fold(std::uint64_t t, std::uint64_t m) { return t < m ? t : 2 * m - 1 - t; }

// |v| of a signed table entry, whose sign carries a reflection.
inline std::uint64_t magnitude(std::int64_t v) {
    return v < 0 ? static_cast<std::uint64_t>(-v) : static_cast<std::uint64_t>(v);
}

// The length n1 n2 of the tables, or `SizeOverflow`(n1, n2).
inline DctResult<std::uint64_t> table_length(std::uint64_t n1, std::uint64_t n2) {
    const auto product = checked_mul(n1, n2);
    if (!product) return std::unexpected(DctError::size_overflow(n1, n2));
    return *product;
}

}  // namespace kelto::coprime
