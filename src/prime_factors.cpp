/*
 * Splits a 64-bit value into ascending (prime, exponent) pairs. Small primes up to 37 are divided
 * out first. Any cofactor left goes on a stack, where each entry is either confirmed prime by a
 * Miller-Rabin test or split in two by a rho search, with both parts pushed back for testing. The
 * primes found are then sorted and counted in runs.
 */
#include "prime_factors.h"

#include <algorithm>
#include <array>

namespace kelto {
namespace {

using U128 = unsigned __int128;

constexpr std::array<std::uint64_t, 12> kSmallPrimes{2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};

// Bases making Miller-Rabin deterministic for every 64-bit value.
constexpr std::array<std::uint64_t, 7> kWitnesses{2, 325, 9375, 28178, 450775, 9780504, 1795265022};

// The product goes through 128 bits, so operands near 2^64 cannot wrap before the reduction.
std::uint64_t mul_mod(std::uint64_t a, std::uint64_t b, std::uint64_t m) {
    return static_cast<std::uint64_t>(static_cast<U128>(a) * b % m);
}

// The 128-bit sum keeps a + b exact when it passes 2^64.
std::uint64_t add_mod(std::uint64_t a, std::uint64_t b, std::uint64_t m) {
    return static_cast<std::uint64_t>((static_cast<U128>(a) + b) % m);
}

std::uint64_t pow_mod(std::uint64_t base, std::uint64_t exp, std::uint64_t m) {
    std::uint64_t result = 1 % m;
    base %= m;
    while (exp != 0) {
        if (exp & 1u) result = mul_mod(result, base, m);
        base = mul_mod(base, base, m);
        exp >>= 1;
    }
    return result;
}

std::uint64_t gcd(std::uint64_t a, std::uint64_t b) {
    while (b != 0) {
        const std::uint64_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

bool is_prime(std::uint64_t e) {
    if (e < 2) return false;
    if (e % 2 == 0) return e == 2;
    for (std::size_t i = 1; i < kSmallPrimes.size(); ++i) {
        if (e % kSmallPrimes[i] == 0) return e == kSmallPrimes[i];
    }
    // Writes e - 1 as d * 2^s with d odd; for example, 97 - 1 = 3 * 2^5.
    std::uint64_t d = e - 1;
    unsigned s = 0;
    while ((d & 1u) == 0) {
        d >>= 1;
        ++s;
    }
    for (std::uint64_t b : kWitnesses) {
        const std::uint64_t a = b % e;
        // A base that is a multiple of e reduces to 0 and tests nothing, so it is skipped.
        if (a == 0) continue;
        std::uint64_t x = pow_mod(a, d, e);
        if (x == 1 || x == e - 1) continue;
        bool passed = false;
        // Up to s - 1 squarings; reaching e - 1 passes the base, otherwise e is composite.
        for (unsigned i = 1; i < s; ++i) {
            x = mul_mod(x, x, e);
            if (x == e - 1) {
                passed = true;
                break;
            }
        }
        if (!passed) return false;
    }
    return true;
}

constexpr std::uint64_t kGamma = 0x9e3779b97f4a7c15ull;

std::uint64_t splitmix_output(std::uint64_t z) {
    z ^= z >> 30;
    z *= 0xbf58476d1ce4e5b9ull;
    z ^= z >> 27;
    z *= 0x94d049bb133111ebull;
    z ^= z >> 31;
    return z;
}

std::uint64_t abs_diff(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : b - a; }

// A proper factor of the composite e (which has no prime factor below 41).
std::uint64_t find_factor(std::uint64_t e) {
    std::uint64_t state = e ^ 0x243f6a8885a308d3ull;
    for (;;) {
        // y lies in [2, e - 2] and c in [1, e - 1]. Subtracting 3 from e is safe because a
        // composite with no factor below 41 is at least 1681.
        std::uint64_t y = splitmix_output(state + kGamma) % (e - 3) + 2;
        const std::uint64_t c = splitmix_output(state + 2 * kGamma) % (e - 1) + 1;
        // Advancing the state gives a failed attempt new values of y and c.
        state += 2 * kGamma;
        auto f = [e, c](std::uint64_t v) { return add_mod(mul_mod(v, v, e), c, e); };

        std::uint64_t r = 1;
        std::uint64_t g = 1;
        std::uint64_t x = y;
        std::uint64_t ys = y;
        for (;;) {
            x = y;
            for (std::uint64_t i = 0; i < r; ++i) y = f(y);
            std::uint64_t k = 0;
            do {
                ys = y;
                std::uint64_t q = 1;
                // Differences are multiplied in batches of up to 128, so a single gcd covers each
                // batch.
                const std::uint64_t steps = std::min<std::uint64_t>(128, r - k);
                for (std::uint64_t i = 0; i < steps; ++i) {
                    y = f(y);
                    q = mul_mod(q, abs_diff(x, y), e);
                }
                g = gcd(q, e);
                k += steps;
            } while (k < r && g == 1);
            r *= 2;
            if (g != 1) break;
        }
        if (g == e) {
            // The batch's product hit every factor at once: replay it one step
            // at a time.
            do {
                ys = f(ys);
                g = gcd(abs_diff(x, ys), e);
            } while (g == 1);
        }
        // If even the replay gives e, the loop starts over with new parameters.
        if (g != e) return g;
    }
}

}  // namespace

PrimeFactors prime_factors(std::uint64_t n) {
    PrimeFactors result;
    if (n < 2) return result;
    std::vector<std::uint64_t> found;
    std::uint64_t m = n;
    for (std::uint64_t p : kSmallPrimes) {
        while (m % p == 0) {
            found.push_back(p);
            m /= p;
        }
    }
    if (m > 1) {
        std::vector<std::uint64_t> stack{m};
        while (!stack.empty()) {
            const std::uint64_t e = stack.back();
            stack.pop_back();
            if (is_prime(e)) {
                found.push_back(e);
            } else {
                // Both parts are pushed back, since either may still be composite; 1681 splits
                // into 41 and 41.
                const std::uint64_t g = find_factor(e);
                stack.push_back(g);
                stack.push_back(e / g);
            }
        }
    }
    // Stack order is arbitrary, so the primes are sorted before runs are counted: 360 gives 2, 2,
    // 2, 3, 3, 5 and then (2,3), (3,2), (5,1).
    std::sort(found.begin(), found.end());
    for (std::uint64_t p : found) {
        if (!result.empty() && result.back().first == p) {
            ++result.back().second;
        } else {
            result.emplace_back(p, 1u);
        }
    }
    return result;
}

}  // namespace kelto
