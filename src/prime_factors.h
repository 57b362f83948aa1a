// Exact factorisation of a 64-bit value: trial division by the first twelve
// primes, a primality test deterministic for every 64-bit value, and Pollard's
// rho method (Brent's variant) for what remains.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace kelto {

// (prime, exponent) pairs, one per distinct prime, primes ascending; empty for
// 0 and 1.
using PrimeFactors = std::vector<std::pair<std::uint64_t, std::uint32_t>>;

PrimeFactors prime_factors(std::uint64_t n);

}  // namespace kelto
