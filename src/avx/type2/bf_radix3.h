// The DCT-II butterflies 81 and 243, written once over the sample type:
// the 81 is one radix-3 step over three DCT-II of 27; the 243 one step of
// odd radix p over p DCT-II of m = 243/p (p = 9 over the 27 in f64, p = 3
// over the 81 in f32). Instantiated by type2/bf_radix9d.cpp (f64) and
// dct2_bf_radix3.cpp (f32). Both call their cached inner executor with
// `execute` on work buffers of this call's stack and pass its first error on.
//
// Internal linkage throughout: include only from AVX units.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

#include "avx/avx_twiddles.h"
#include "avx/lanes.h"
#include "avx/target.h"
#include "avx/type2/butterfly_frame.h"
#include "executor.h"

namespace kelto {
namespace {

template <class T, std::size_t Regs>
KELTO_AVX2 inline T table_lane(const std::array<AvxStore<T>, Regs>& t, std::size_t reg, std::size_t lane) {
    T lanes[AvxLanes<T>::kCount];
    std::memcpy(lanes, &t[reg], sizeof lanes);
    return lanes[lane];
}

template <class T>
constexpr std::size_t kRegs81 = std::is_same_v<T, float> ? 16 : 28;

template <class T>
class Radix3Composite81 : public AvxButterflyOps<T, 81, Radix3Composite81<T>> {
public:
    using Table = std::array<AvxStore<T>, kRegs81<T>>;

    Radix3Composite81(const Table& twiddles, ExecutorHandle<T> dct27)
        : twiddles_(twiddles), dct27_(std::move(dct27)) {}

    std::string describe() const override { return describe_with(*this, dct27_); }

    KELTO_AVX2 Status run(const T* in, T* out, std::size_t blocks) const {
        constexpr std::size_t L = AvxLanes<T>::kCount;
        T tw[4][27];
        for (std::size_t k = 0; k < 27; ++k)
            for (std::size_t r = 0; r < 4; ++r) tw[r][k] = table_lane<T>(twiddles_, 4 * (k / L) + r, k % L);
        for (; blocks != 0; --blocks, in += 81, out += 81) {
            T u0[27], u1[27], u2[27];
            for (std::size_t k = 0; k < 27; ++k) {
                const T a = in[k], b = in[53 - k], c = in[54 + k];
                const T s = b + c, d = b - c;
                const T e = fmadd(T(2), a, -s);
                u0[k] = a + s;
                u1[k] = fmadd(tw[0][k], e, tw[1][k] * d);
                u2[k] = fmadd(tw[2][k], e, tw[3][k] * d);
            }
            for (T* u : {u0, u1, u2})
                if (auto ok = dct27_->execute(std::span<T>(u, 27)); !ok) return ok;
            out[0] = u0[0];
            out[1] = T(0.5) * u1[0];
            out[2] = T(0.5) * u2[0];
            for (std::size_t j = 1; j < 27; ++j) {
                out[3 * j] = u0[j];
                out[3 * j + 1] = u1[j] - out[3 * j - 1];
                out[3 * j + 2] = u2[j] - out[3 * j - 2];
            }
        }
        return {};
    }

private:
    Table twiddles_;
    ExecutorHandle<T> dct27_;
};

// A coefficient of the radix-p step: 0 leaves the term out, 1 adds it
// without a product, anything else multiplies.
enum class Coef { Zero, One, Value };
struct Weight {
    Coef kind;
    double d;
    float f;
};

template <class T>
KELTO_AVX2 inline T weigh(const Weight& w, T v) {
    return (std::is_same_v<T, float> ? T(w.f) : T(w.d)) * v;
}

// acc plus the weighted terms, left to right.
template <class T, std::size_t H>
KELTO_AVX2 inline T weighted_sum(T acc, bool have_acc, const Weight (&row)[H], const T (&v)[H]) {
    for (std::size_t q = 0; q < H; ++q) {
        if (row[q].kind == Coef::Zero) continue;
        const T term = row[q].kind == Coef::One ? v[q] : weigh(row[q], v[q]);
        acc = have_acc ? acc + term : term;
        have_acc = true;
    }
    return acc;
}

// p = 2H + 1, m = 243/p. E[w][q] = cos(2 pi w s_q / p) for w = 0..H,
// F[w][q] = sin(pi (2w - 1) s_q / p) for w = 1..H (row 0 unused), s_q = H - q.
template <class T, std::size_t H, std::size_t Regs>
class RadixPComposite243 : public AvxButterflyOps<T, 243, RadixPComposite243<T, H, Regs>> {
public:
    static constexpr std::size_t P = 2 * H + 1, M = 243 / P;
    using Table = std::array<AvxStore<T>, Regs>;
    using Rows = Weight[H + 1][H];

    RadixPComposite243(const Table& tan, const Table& cos, ExecutorHandle<T> inner, const Rows& e, const Rows& f)
        : tan_(tan), cos_(cos), inner_(std::move(inner)) {
        std::memcpy(e_, e, sizeof e_);
        std::memcpy(f_, f, sizeof f_);
    }

    std::string describe() const override { return describe_with(*this, inner_); }

    KELTO_AVX2 Status run(const T* in, T* out, std::size_t blocks) const {
        constexpr std::size_t L = AvxLanes<T>::kCount;
        for (; blocks != 0; --blocks, in += 243, out += 243) {
            // Z, then S_q and D_q interleaved: the order of the inner calls.
            T work[2 * H + 1][M];
            for (std::size_t i = 0; i < M; ++i) {
                const T* g = in + P * i;
                work[0][i] = g[H];
                for (std::size_t q = 0; q < H; ++q) {
                    work[1 + 2 * q][i] = g[q] + g[P - 1 - q];
                    const T d = g[q] - g[P - 1 - q];
                    work[2 + 2 * q][i] = i % 2 == 0 ? d : -d;
                }
            }
            for (auto& w : work)
                if (auto ok = inner_->execute(std::span<T>(w, M)); !ok) return ok;
            const T* Z = work[0];
            auto S = [&](std::size_t q) { return work[1 + 2 * q]; };
            auto D = [&](std::size_t q) { return work[2 + 2 * q]; };

            T s0[H], d0[H];
            for (std::size_t q = 0; q < H; ++q) {
                s0[q] = S(q)[0];
                d0[q] = D(q)[0];
            }
            for (std::size_t t = 0; t <= H; ++t) {
                const T v = weighted_sum(Z[0], true, e_[t], s0);
                out[2 * t * M] = t % 2 == 0 ? v : -v;
            }
            for (std::size_t t = 1; t <= H; ++t) {
                const T v = weighted_sum(T(0), false, f_[t], d0);
                out[(2 * t - 1) * M] = t % 2 == 1 ? v : -v;
            }
            for (std::size_t j = 1; j < M; ++j) {
                const std::size_t g = (j - 1) / L, l = (j - 1) % L;
                T a[H], gq[H];
                for (std::size_t q = 0; q < H; ++q) {
                    const std::size_t fwd = 2 * (H * g + q), mir = fwd + 1;
                    const T sj = S(q)[j], dm = D(q)[M - j];
                    a[q] = table_lane<T>(cos_, fwd, l) * fmadd(table_lane<T>(tan_, fwd, l), dm, sj);
                    gq[q] = table_lane<T>(cos_, mir, l) * fmadd(table_lane<T>(tan_, mir, l), sj, dm);
                }
                out[j] = weighted_sum(Z[j], true, e_[0], a);
                for (std::size_t w = 1; w <= H; ++w) {
                    const T fw = weighted_sum(T(0), false, f_[w], gq);
                    const T ew = weighted_sum(Z[j], true, e_[w], a);
                    out[2 * w * M - j] = fmadd(w % 2 == 1 ? T(2) : T(-2), fw, -out[2 * (w - 1) * M + j]);
                    out[2 * w * M + j] = fmadd(w % 2 == 0 ? T(2) : T(-2), ew, -out[2 * w * M - j]);
                }
            }
        }
        return {};
    }

private:
    Table tan_;
    Table cos_;
    ExecutorHandle<T> inner_;
    Weight e_[H + 1][H];
    Weight f_[H + 1][H];
};

}  // namespace
}  // namespace kelto
