// Checks every executor must pass whatever its algorithm: values against a
// reference, in place and out of place giving the same bits, batches, the
// fixed order of argument errors, and a caller's scratch tail left alone.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "error.h"
#include "executor.h"
#include "panic.h"
#include "reference.h"

namespace kelto::test {

template <class T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
    // memcmp may not be given the null data pointer of an empty vector.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The executor a builder or planner hands out; a failure is reported with
// its text (and the length planned, where given) and gives null.
template <class T>
ExecutorHandle<T> ok(DctResult<ExecutorHandle<T>> r) {
    if (!r) ADD_FAILURE() << dct_error_message(r.error());
    return r ? *r : nullptr;
}
template <class T>
ExecutorHandle<T> ok(DctResult<ExecutorHandle<T>> r, std::uint64_t n) {
    if (!r) ADD_FAILURE() << "planning " << n << ": " << dct_error_message(r.error());
    return r ? *r : nullptr;
}

template <class T>
using Reference = std::vector<Ld> (*)(const std::vector<T>&);

// Values against `ref` (through `execute`), out of place with an exact scratch
// bit-identical to in place, the input left alone, three blocks in one call
// bit-identical to three single calls, and a scratch tail beyond
// `scratch_length()` untouched.
template <class T>
void check_transform(const ExecutorHandle<T>& ex, Reference<T> ref, unsigned seed = 1) {
    ASSERT_TRUE(ex);
    const std::size_t n = ex->length();
    SCOPED_TRACE("length " + std::to_string(n));
    const std::size_t s = ex->scratch_length();

    auto x = random_signal<T>(n, seed);
    const auto want = ref(x);
    auto in_place = x;
    ASSERT_TRUE(ex->execute(in_place));
    EXPECT_LE(max_rel_error(in_place, want), tolerance<T>(n));

    const T sentinel = T(12345.5);
    std::vector<T> scratch(s + 7, T(0));
    for (std::size_t i = s; i < scratch.size(); ++i) scratch[i] = sentinel;
    std::vector<T> out(n, T(-1));
    const auto input = x;
    ASSERT_TRUE(ex->execute_out_of_place_with_scratch(x, out, scratch));
    EXPECT_TRUE(same_bits(out, in_place)) << "out of place differs from in place";
    EXPECT_TRUE(same_bits(x, input)) << "out of place wrote its input";
    for (std::size_t i = s; i < scratch.size(); ++i) ASSERT_EQ(scratch[i], sentinel) << "scratch tail written at " << i;

    // Three blocks of different data in one call, with a scratch of exactly
    // scratch_length(), in place and out of place.
    std::vector<T> batch;
    std::vector<T> singles;
    for (unsigned b = 0; b < 3; ++b) {
        auto blk = random_signal<T>(n, seed + 10 + b);
        batch.insert(batch.end(), blk.begin(), blk.end());
        ASSERT_TRUE(ex->execute(blk));
        singles.insert(singles.end(), blk.begin(), blk.end());
    }
    std::vector<T> exact(s, T(0));
    std::vector<T> batch_out(batch.size());
    ASSERT_TRUE(ex->execute_out_of_place_with_scratch(batch, batch_out, exact));
    EXPECT_TRUE(same_bits(batch_out, singles)) << "batched out of place differs from single blocks";
    ASSERT_TRUE(ex->execute_with_scratch(batch, exact));
    EXPECT_TRUE(same_bits(batch, singles)) << "batched in place differs from single blocks";
}

// The argument errors of both with-scratch operations, in their fixed order,
// with their payloads; nothing is touched when they are reported.
template <class T>
void check_argument_errors(const ExecutorHandle<T>& ex) {
    ASSERT_TRUE(ex);
    const std::uint64_t n = ex->length();
    const std::uint64_t s = ex->scratch_length();
    SCOPED_TRACE("length " + std::to_string(n));
    std::vector<T> scratch(s);
    std::vector<T> short_scratch(s == 0 ? 0 : s - 1);

    std::vector<T> odd(n + 1, T(1));
    auto r = ex->execute_with_scratch(odd, scratch);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::invalid_size_multiplier(n + 1, n));

    std::vector<T> two(2 * n, T(1));
    const auto before = two;
    if (s > 0) {
        r = ex->execute_with_scratch(two, short_scratch);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), DctError::invalid_scratch_size(s, s - 1));
        EXPECT_TRUE(same_bits(two, before));
    }
    std::vector<T> empty;
    EXPECT_TRUE(ex->execute_with_scratch(empty, scratch));
    EXPECT_TRUE(ex->execute(empty));

    std::vector<T> one(n, T(1));
    r = ex->execute_out_of_place_with_scratch(odd, one, short_scratch);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::invalid_size_multiplier(n + 1, n));
    r = ex->execute_out_of_place_with_scratch(one, odd, short_scratch);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::invalid_size_multiplier(n + 1, n));
    r = ex->execute_out_of_place_with_scratch(two, one, short_scratch);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::out_of_place_size_doesnt_match(2 * n, n));
    if (s > 0) {
        std::vector<T> out(2 * n, T(7));
        r = ex->execute_out_of_place_with_scratch(two, out, short_scratch);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), DctError::invalid_scratch_size(s, s - 1));
        EXPECT_TRUE(same_bits(out, std::vector<T>(2 * n, T(7))));
    }
    EXPECT_TRUE(ex->execute_out_of_place_with_scratch(empty, empty, scratch));
}

// The scratch check does not depend on the number of blocks: with none at
// all, a scratch one short of `scratch` is still reported, in place and out
// of place.
template <class T>
void check_short_scratch_without_blocks(const ExecutorHandle<T>& ex, std::uint64_t scratch) {
    ASSERT_TRUE(ex);
    ASSERT_GT(scratch, 0u);
    std::vector<T> empty;
    std::vector<T> short_scratch(scratch - 1);
    auto r = ex->execute_with_scratch(empty, short_scratch);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::invalid_scratch_size(scratch, scratch - 1));
    r = ex->execute_out_of_place_with_scratch(empty, empty, short_scratch);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::invalid_scratch_size(scratch, scratch - 1));
}

// A composite executor as the case tables of the decomposition suites list
// it: built on demand, with the length and scratch it must report.
template <class T>
struct CompositeCase {
    std::string name;
    std::function<ExecutorHandle<T>()> build;
    std::uint64_t length;
    std::int64_t scratch;  // expected scratch_length(), or -1 where an inner decides it
};

// Every case reports its length and scratch and passes check_transform.
template <class T>
void check_cases_transform(const std::vector<CompositeCase<T>>& cases, Reference<T> ref) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ex = c.build();
        ASSERT_TRUE(ex);
        EXPECT_EQ(ex->length(), c.length);
        if (c.scratch >= 0) {
            EXPECT_EQ(ex->scratch_length(), static_cast<std::uint64_t>(c.scratch));
        }
        check_transform<T>(ex, ref);
    }
}

// Every case passes check_argument_errors.
template <class T>
void check_cases_argument_errors(const std::vector<CompositeCase<T>>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        check_argument_errors<T>(c.build());
    }
}

// A DCT-IV is its own inverse up to N/2: applied twice to a random block of
// `seed` it gives N/2 times the block.
template <class T>
void check_twice_gives_half_length_times(const ExecutorHandle<T>& ex, unsigned seed) {
    ASSERT_TRUE(ex);
    const std::size_t n = ex->length();
    const auto x = random_signal<T>(n, seed);
    auto z = x;
    ASSERT_TRUE(ex->execute(z));
    ASSERT_TRUE(ex->execute(z));
    for (std::size_t k = 0; k < n; ++k)
        EXPECT_NEAR(double(z[k]), double(x[k]) * double(n) / 2.0, tolerance<T>(n) * double(n)) << n << " " << k;
}

// An inner error in the middle block of three: returned unchanged, the first
// block transformed, the failing and later blocks left as they were.
template <class T>
void check_inner_error_stops(const ExecutorHandle<T>& ex, const DctError& injected) {
    ASSERT_TRUE(ex);
    const std::size_t n = ex->length();
    auto first = random_signal<T>(n, 5);
    auto buffer = first;
    auto rest = random_signal<T>(2 * n, 6);
    buffer.insert(buffer.end(), rest.begin(), rest.end());
    const auto original = buffer;

    ASSERT_TRUE(ex->execute(first));  // the wrapped inner fails only later
    auto r = ex->execute(buffer);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), injected);
    EXPECT_TRUE(same_bits(std::vector<T>(buffer.begin(), buffer.begin() + n), first));
    EXPECT_TRUE(same_bits(std::vector<T>(buffer.begin() + n, buffer.end()),
                          std::vector<T>(original.begin() + n, original.end())));
}

// The text of the panic `f` stops with, or "no panic".
inline std::string panic_text(const std::function<void()>& f) {
    try {
        f();
    } catch (const Panic& p) {
        return p.what();
    }
    return "no panic";
}

// Runs `f`, which must stop with a panic whose text contains `text`.
inline void expect_panic_containing(const std::function<void()>& f, const std::string& text) {
    try {
        f();
        ADD_FAILURE() << "no panic, expected: " << text;
    } catch (const Panic& p) {
        EXPECT_NE(std::string(p.what()).find(text), std::string::npos) << p.what();
    }
}

// Runs `f`, which must stop with a panic carrying exactly `message`.
inline void expect_panic(const std::function<void()>& f, const std::string& message) {
    try {
        f();
        ADD_FAILURE() << "no panic, expected: " << message;
    } catch (const Panic& p) {
        EXPECT_EQ(std::string(p.what()), message);
    }
}

}  // namespace kelto::test
