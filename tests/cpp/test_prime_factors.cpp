// Factorisation of 64-bit values: small and large primes, repeated primes
// found by different splits, strong pseudoprimes, and agreement with trial
// division.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "prime_factors.h"

namespace kelto {
namespace {

// One table row: the input and its expected factor list of (prime, exponent) pairs in ascending
// prime order.
struct Case {
    std::uint64_t n;
    PrimeFactors want;
};

// Zero and one both give an empty list. p1 and p2 are below 2^32, so p1 * p2 and p1 * p1 fit in 64
// bits, and p2 is listed first because it is smaller. The 2^64 - 1 row covers the largest possible
// input.
TEST(PrimeFactors, KnownValues) {
    const std::uint64_t p1 = 4294967291u;  // 2^32 - 5
    const std::uint64_t p2 = 4294967279u;  // 2^32 - 17
    const std::vector<Case> cases{
        {0, {}},
        {1, {}},
        {2, {{2, 1}}},
        {1024, {{2, 10}}},
        {1000, {{2, 3}, {5, 3}}},
        {41, {{41, 1}}},
        {1681, {{41, 2}}},
        {1763, {{41, 1}, {43, 1}}},
        {2ull * 3 * 5 * 7 * 11 * 13 * 17 * 19 * 23 * 29 * 31 * 37,
         {{2, 1}, {3, 1}, {5, 1}, {7, 1}, {11, 1}, {13, 1}, {17, 1}, {19, 1}, {23, 1}, {29, 1}, {31, 1}, {37, 1}}},
        {18446744073709551557ull, {{18446744073709551557ull, 1}}},  // 2^64 - 59
        {18446744073709551615ull, {{3, 1}, {5, 1}, {17, 1}, {257, 1}, {641, 1}, {65537, 1}, {6700417, 1}}},
        {p1 * p2, {{p2, 1}, {p1, 1}}},
        {p1 * p1, {{p1, 2}}},
        {1ull << 63, {{2, 63}}},
        // Strong pseudoprimes to many small bases.
        {3215031751ull, {{151, 1}, {751, 1}, {28351, 1}}},
        {3825123056546413051ull, {{149491, 1}, {747451, 1}, {34233211, 1}}},
        // Repeated large primes reached through different splits.
        {41ull * 41 * 43 * 43 * 47 * 1000003ull, {{41, 2}, {43, 2}, {47, 1}, {1000003, 1}}},
        {1000003ull * 1000003 * 999983, {{999983, 1}, {1000003, 2}}},
        {4ull * 101 * 101 * 101 * 65537 * 65537, {{2, 2}, {101, 3}, {65537, 2}}},
    };
    // Streaming c.n names the failing input in the test output.
    for (const Case& c : cases) EXPECT_EQ(prime_factors(c.n), c.want) << c.n;
}

// Reference factoriser. It divides out each p from 2 upward while p * p <= n; the bound tightens
// as n shrinks, and any remainder above 1 is a prime with exponent 1. Example: 1000 loses 2^3 to
// leave 125, then 5^3 to leave 1. Composite p never divide, because their prime factors were
// already removed. It is only fast enough for small n.
PrimeFactors trial_division(std::uint64_t n) {
    PrimeFactors out;
    for (std::uint64_t p = 2; p * p <= n; ++p) {
        std::uint32_t e = 0;
        while (n % p == 0) {
            n /= p;
            ++e;
        }
        if (e) out.emplace_back(p, e);
    }
    if (n > 1) out.emplace_back(n, 1);
    return out;
}

TEST(PrimeFactors, AgreesWithTrialDivision) {
    std::mt19937_64 gen(7);
    for (int i = 0; i < 150; ++i) {
        // gen() >> 28 keeps 36 random bits, and OR-ing in bit 20 makes every n at least 2^20. The
        // fixed seed 7 repeats the same 150 values on every run.
        const std::uint64_t n = (gen() >> 28) | 1u << 20;  // up to 2^36
        EXPECT_EQ(prime_factors(n), trial_division(n)) << n;
    }
}

// Products of random primes just above the trial-division table.
TEST(PrimeFactors, ProductsOfMidSizePrimes) {
    std::vector<std::uint64_t> primes;
    // Collects the first 400 odd primes from 41 up, each confirmed by trial_division as a single
    // factor with exponent 1. All of them stay below 3000.
    for (std::uint64_t p = 41; primes.size() < 400; p += 2) {
        if (trial_division(p).size() == 1 && trial_division(p)[0].second == 1) primes.push_back(p);
    }
    std::mt19937_64 gen(11);
    for (int i = 0; i < 200; ++i) {
        std::vector<std::uint64_t> picked;
        std::uint64_t n = 1;
        // Five picks with replacement make repeated primes likely. Since every prime is below
        // 3000, the product of five stays below 2^64.
        for (int j = 0; j < 5; ++j) {
            const std::uint64_t p = primes[gen() % primes.size()];
            picked.push_back(p);
            n *= p;
        }
        // Sorting and then merging equal neighbours builds the expected ascending (prime, count)
        // form, e.g. {43, 41, 43} becomes {{41, 1}, {43, 2}}.
        std::sort(picked.begin(), picked.end());
        PrimeFactors want;
        for (std::uint64_t p : picked) {
            if (!want.empty() && want.back().first == p) {
                ++want.back().second;
            } else {
                want.emplace_back(p, 1u);
            }
        }
        EXPECT_EQ(prime_factors(n), want) << n;
    }
}

}  // namespace
}  // namespace kelto
