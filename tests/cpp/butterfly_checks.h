// Checks shared by the fixed-length butterfly suites: values against a
// reference, batches of one to nine blocks bit-identical to single calls
// (both the grouped and the left-over paths of the block loop), in place
// equal to out of place, and the frame's argument errors; with the inputs,
// case tables and constants those suites have in common.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "complex.h"
#include "error.h"
#include "executor.h"
#include "executor_contract.h"
#include "reference.h"
#include "trig.h"
#include "twiddles.h"

namespace kelto::test {

template <class T>
auto bits_of(T v) {
    if constexpr (sizeof(T) == 8) return std::bit_cast<std::uint64_t>(v);
    else return std::bit_cast<std::uint32_t>(v);
}

template <class T>
void check_butterfly(const ExecutorHandle<T>& ex, std::size_t n, Reference<T> ref) {
    ASSERT_TRUE(ex);
    SCOPED_TRACE("length " + std::to_string(n));
    EXPECT_EQ(ex->length(), n);
    EXPECT_EQ(ex->scratch_length(), 0u);
    check_transform<T>(ex, ref, 3);
    check_argument_errors<T>(ex);

    for (std::size_t blocks = 1; blocks <= 9; ++blocks) {
        SCOPED_TRACE("blocks " + std::to_string(blocks));
        const auto batch = random_signal<T>(blocks * n, 100 + unsigned(blocks));
        std::vector<T> singles;
        for (std::size_t b = 0; b < blocks; ++b) {
            std::vector<T> one(batch.begin() + b * n, batch.begin() + (b + 1) * n);
            const auto want = ref(one);
            ASSERT_TRUE(ex->execute(one));
            EXPECT_LE(max_rel_error(one, want), tolerance<T>(n));
            singles.insert(singles.end(), one.begin(), one.end());
        }
        auto in_place = batch;
        ASSERT_TRUE(ex->execute(in_place));
        EXPECT_TRUE(same_bits(in_place, singles)) << "batched in place differs from single blocks";
        std::vector<T> out(batch.size(), T(-3));
        ASSERT_TRUE(ex->execute_out_of_place(batch, out));
        EXPECT_TRUE(same_bits(out, singles)) << "batched out of place differs from single blocks";
    }
}

// `x` transformed in place by `e`; a failure is reported.
template <class T>
std::vector<T> run(const DctExecutor<T>& e, std::vector<T> x) {
    EXPECT_TRUE(e.execute(x).has_value());
    return x;
}
template <class T>
std::vector<T> run(const ExecutorHandle<T>& e, std::vector<T> x) {
    return run(*e, std::move(x));
}

// A block of n zeros with a one at `at`.
template <class T>
std::vector<T> impulse(std::size_t n, std::size_t at) {
    std::vector<T> x(n, T(0));
    x[at] = T(1);
    return x;
}

// `x` made symmetric (x[n-1-i] = x[i]) and antisymmetric (x[n-1-i] = -x[i],
// the middle sample of an odd length zero) about its middle: the inputs whose
// folds give exact zeros at the odd and at the even outputs.
template <class T>
struct Mirrored {
    std::vector<T> sym;
    std::vector<T> anti;
};
template <class T>
Mirrored<T> mirrored(const std::vector<T>& x) {
    const std::size_t n = x.size();
    Mirrored<T> m{x, x};
    for (std::size_t i = 0; i < n / 2; ++i) {
        m.sym[n - 1 - i] = m.sym[i];
        m.anti[n - 1 - i] = -m.anti[i];
    }
    if (n % 2) m.anti[n / 2] = T(0);
    return m;
}

// Is `h` an executor of the class template `Ex`?
template <class T, template <class> class Ex>
bool is_a(const ExecutorHandle<T>& h) {
    return dynamic_cast<const Ex<T>*>(h.get()) != nullptr;
}

// The `twiddles()` of `h` when it is one of the kernels `Ex...`, else empty.
template <class T, template <class> class... Ex>
std::vector<T> twiddles_of(const ExecutorHandle<T>& h) {
    std::vector<T> v;
    auto take = [&]<template <class> class E>() {
        auto b = std::dynamic_pointer_cast<const E<T>>(h);
        if (b) v.assign(b->twiddles().begin(), b->twiddles().end());
        return bool(b);
    };
    (take.template operator()<Ex>() || ...);
    return v;
}

// A fixed-length kernel as the case tables of the butterfly suites list it.
template <class T>
struct FixedCase {
    std::size_t n;
    std::size_t scratch;  // what scratch_length() reports
    std::function<ExecutorHandle<T>()> make;
};

// The kernel of length n that a case table lists; a length it lacks is
// reported and gives null.
template <class T>
ExecutorHandle<T> make_case(const std::vector<FixedCase<T>>& cases, std::size_t n) {
    for (const auto& c : cases)
        if (c.n == n) return c.make();
    ADD_FAILURE() << "no kernel of length " << n;
    return nullptr;
}

// The length and scratch `e` reports, then random blocks of seeds 1 to 4 and
// every basis vector alone (so that no weight can hide) against `ref`.
template <class T>
void check_blocks_and_impulses(const ExecutorHandle<T>& e, std::size_t n, std::size_t scratch, Reference<T> ref) {
    ASSERT_TRUE(e);
    SCOPED_TRACE("N=" + std::to_string(n));
    EXPECT_EQ(e->length(), n);
    EXPECT_EQ(e->scratch_length(), scratch);
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const auto x = random_signal<T>(n, seed);
        EXPECT_LE(max_rel_error(run(e, x), ref(x)), tolerance<T>(n)) << "seed " << seed;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = impulse<T>(n, i);
        EXPECT_LE(max_rel_error(run(e, x), ref(x)), tolerance<T>(n)) << "impulse " << i;
    }
}

// One to nine blocks cut from one random run of `seed`, covering the grouped
// and every left-over path of the block loop: each operation (in place and
// out of place; without scratch, with `scratch_len` sentinels, with an empty
// scratch) gives every block as its single call does, bit for bit, and leaves
// its source and the scratch alone.
template <class T>
void check_batches_match_single_blocks(const ExecutorHandle<T>& e, unsigned seed, std::size_t scratch_len) {
    ASSERT_TRUE(e);
    const std::size_t n = e->length();
    const auto data = random_signal<T>(9 * n, seed);
    std::vector<T> singles;
    for (std::size_t b = 0; b < 9; ++b) {
        const auto one = run(e, std::vector<T>(data.begin() + b * n, data.begin() + (b + 1) * n));
        singles.insert(singles.end(), one.begin(), one.end());
    }
    for (std::size_t blocks = 1; blocks <= 9; ++blocks) {
        SCOPED_TRACE("N=" + std::to_string(n) + " blocks=" + std::to_string(blocks));
        const std::vector<T> input(data.begin(), data.begin() + blocks * n);
        const std::vector<T> want(singles.begin(), singles.begin() + blocks * n);
        const std::vector<T> sentinel(scratch_len, T(7));
        std::vector<T> scratch = sentinel;
        std::vector<T> none;

        auto in_place = input;
        ASSERT_TRUE(e->execute(in_place));
        EXPECT_TRUE(same_bits(in_place, want)) << "in place";
        auto in_place_s = input;
        ASSERT_TRUE(e->execute_with_scratch(in_place_s, scratch));
        EXPECT_TRUE(same_bits(in_place_s, want)) << "in place with scratch";
        auto in_place_e = input;
        ASSERT_TRUE(e->execute_with_scratch(in_place_e, none));
        EXPECT_TRUE(same_bits(in_place_e, want)) << "in place with an empty scratch";

        auto source = input;
        std::vector<T> out(input.size(), T(-1));
        ASSERT_TRUE(e->execute_out_of_place(source, out));
        EXPECT_TRUE(same_bits(out, want)) << "out of place";
        std::vector<T> out_s(input.size(), T(-1));
        ASSERT_TRUE(e->execute_out_of_place_with_scratch(source, out_s, scratch));
        EXPECT_TRUE(same_bits(out_s, want)) << "out of place with scratch";
        std::vector<T> out_e(input.size(), T(-1));
        ASSERT_TRUE(e->execute_out_of_place_with_scratch(source, out_e, none));
        EXPECT_TRUE(same_bits(out_e, want)) << "out of place with an empty scratch";

        EXPECT_TRUE(same_bits(source, input)) << "out of place wrote its source";
        EXPECT_TRUE(same_bits(scratch, sentinel)) << "scratch touched";
    }
}

// The frame's length checks: the source length before the destination
// length, both before their comparison (and before any scratch check), with
// their payloads and texts, nothing written on an error; empty buffers pass,
// with no scratch at all where `scratch_checked` is false.
template <class T>
void check_length_errors(const ExecutorHandle<T>& e, bool scratch_checked = false) {
    ASSERT_TRUE(e);
    const std::uint64_t n = e->length();
    SCOPED_TRACE("N=" + std::to_string(n));
    std::vector<T> none;
    std::vector<T> three(3, T(0));

    std::vector<T> empty;
    EXPECT_TRUE(e->execute(empty));
    EXPECT_TRUE(e->execute_out_of_place(std::vector<T>{}, empty));
    if (!scratch_checked) {
        EXPECT_TRUE(e->execute_with_scratch(empty, none));
        EXPECT_TRUE(e->execute_out_of_place_with_scratch(std::vector<T>{}, empty, none));
    }

    for (std::uint64_t len : {std::uint64_t(1), n - 1, n + 1, n + 4, 2 * n - 1, 2 * n + 1, 2 * n + 3, 2 * n + 5}) {
        if (len % n == 0) continue;  // n + 4, 2n + 3 and 2n + 5 for n = 2, 3, 4 and 5
        SCOPED_TRACE("length " + std::to_string(len));
        for (auto x : {std::vector<T>(len, T(3)), random_signal<T>(len)}) {
            const auto before = x;
            EXPECT_EQ(e->execute(x).error(), DctError::invalid_size_multiplier(len, n));
            EXPECT_EQ(e->execute_with_scratch(x, none).error(), DctError::invalid_size_multiplier(len, n));
            EXPECT_EQ(e->execute_with_scratch(x, three).error(), DctError::invalid_size_multiplier(len, n));
            EXPECT_TRUE(same_bits(x, before));
        }
    }

    struct OutOfPlace {
        std::uint64_t src, dst;
        DctError want;
    };
    std::vector<OutOfPlace> table = {
        {n + 1, n + 1, DctError::invalid_size_multiplier(n + 1, n)},
        {n + 1, n + 2, DctError::invalid_size_multiplier(n + 1, n)},
        {n + 1, n - 1, DctError::invalid_size_multiplier(n + 1, n)},
        {n, n + 1, DctError::invalid_size_multiplier(n + 1, n)},
        {n, 2 * n, DctError::out_of_place_size_doesnt_match(n, 2 * n)},
        {2 * n, n, DctError::out_of_place_size_doesnt_match(2 * n, n)},
        {2 * n, 3 * n, DctError::out_of_place_size_doesnt_match(2 * n, 3 * n)},
        {0, n, DctError::out_of_place_size_doesnt_match(0, n)},
    };
    // n + 3 is a multiple of n only for n = 3.
    if (n != 3) table.push_back({n, n + 3, DctError::invalid_size_multiplier(n + 3, n)});
    for (const auto& t : table) {
        SCOPED_TRACE(std::to_string(t.src) + " -> " + std::to_string(t.dst));
        const std::vector<T> src(t.src, T(1));
        std::vector<T> dst(t.dst, T(2));
        EXPECT_EQ(e->execute_out_of_place(src, dst).error(), t.want);
        EXPECT_EQ(e->execute_out_of_place_with_scratch(src, dst, none).error(), t.want);
        EXPECT_TRUE(same_bits(dst, std::vector<T>(t.dst, T(2))));
    }
    EXPECT_EQ(dct_error_message(DctError::invalid_size_multiplier(n + 1, n)),
              "Size " + std::to_string(n + 1) + " is assumed to be multiplier of " + std::to_string(n) +
                  " to execute many DFT, but it wasn't");
    EXPECT_EQ(dct_error_message(DctError::out_of_place_size_doesnt_match(n, 2 * n)),
              "Input and output sizes doesn't match " + std::to_string(n) + " vs " + std::to_string(2 * n));
}

// The plan of every length in `lengths` through check_butterfly.
template <class T, class Plan, class Lengths>
void check_planned_butterflies(Plan plan, const Lengths& lengths, Reference<T> ref) {
    for (std::uint64_t n : lengths) {
        auto planned = plan(n);
        ASSERT_TRUE(planned) << n;
        check_butterfly<T>(*planned, n, ref);
    }
}

// One block with x[at] = 1 and zeros elsewhere, transformed in place.
template <class T>
std::vector<T> impulse_response(const ExecutorHandle<T>& ex, std::size_t at) {
    std::vector<T> x(ex->length(), T(0));
    x[at] = T(1);
    EXPECT_TRUE(ex->execute(x));
    return x;
}

// Kernels whose 32-bit constants are the 64-bit ones narrowed and whose
// impulses meet one constant each: every impulse response of the f32 kernel
// is the f64 one rounded to float.
inline void check_f32_impulses_are_f64_narrowed(const ExecutorHandle<float>& f, const ExecutorHandle<double>& d) {
    ASSERT_TRUE(f && d);
    const std::size_t n = f->length();
    ASSERT_EQ(d->length(), n);
    for (std::size_t at = 0; at < n; ++at) {
        const auto yf = impulse_response<float>(f, at);
        const auto yd = impulse_response<double>(d, at);
        for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(yf[k], float(yd[k])) << n << " " << at << " " << k;
    }
}

// The constants the DCT-II butterflies of lengths 8 and 16 are built with,
// as their cells compute them: (cos, -sin) of sincospi(-x) for each angle x,
// and for length 16 in f32 the table make_twiddles16 writes.
template <class T>
std::array<T, 6> dct2_butterfly8_constants() {
    std::array<T, 6> k;
    const T angles[3] = {T(1) / T(8), T(1) / T(16), T(3) / T(16)};
    for (int i = 0; i < 3; ++i) {
        const auto sc = sincospi(-angles[i]);
        k[2 * i] = sc.cos;
        k[2 * i + 1] = -sc.sin;
    }
    return k;
}

template <class T>
std::array<T, 16> dct2_butterfly16_constants() {
    std::array<T, 16> k;
    if constexpr (std::is_same_v<T, float>) {
        std::array<Complex<float>, 8> p;
        make_twiddles16(std::span<Complex<float>, 8>(p));
        for (int i = 0; i < 8; ++i) {
            k[2 * i] = p[i].re;
            k[2 * i + 1] = p[i].im;
        }
    } else {
        const double angles[8] = {1.0 / 8, 1.0 / 16, 3.0 / 16, 1.0 / 8, 1.0 / 32, 3.0 / 32, 5.0 / 32, 7.0 / 32};
        for (int i = 0; i < 8; ++i) {
            const auto sc = sincospi(-angles[i]);
            k[2 * i] = sc.cos;
            k[2 * i + 1] = -sc.sin;
        }
    }
    return k;
}

}  // namespace kelto::test
