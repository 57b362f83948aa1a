// Dct2Butterfly32: unnormalised DCT-II of length 32, the split-radix
// recursion written out for one block. Each step of length n folds its input
// into sums (a half-length transform gives the even outputs) and differences,
// rotates the differences pairwise and runs two quarter-length transforms
// whose results combine into the odd outputs; steps of length 2 and 1 end it.
#pragma once

#include <array>
#include <cstddef>

#include "butterflies.h"

namespace kelto {

// Reports a scratch length of 32, which callers size their buffers from,
// although no operation reads or checks the scratch.
template <class T>
class Dct2Butterfly32 final : public ButterflyExecutor<T, Dct2Butterfly32<T>, 32, 32> {
public:
    // The 19 (cos, sin) pairs of make_twiddles32 in T: the length-16 table
    // (pairs 0 to 7), the eight rotations of the length-32 step, then the
    // length-8 table of the two quarter transforms.
    Dct2Butterfly32();

    template <class V>
    void kernel(const V (&x)[32], V (&y)[32]) const {
        const T* k = k_.data();
        // The whole tree is inlined into one straight-line body.
        const auto one = [](const V* a, V* out) __attribute__((always_inline)) { out[0] = a[0]; };
        const auto two = [](const V* a, V* out) __attribute__((always_inline)) {
            out[0] = a[0] + a[1];
            out[1] = (a[0] - a[1]) * kSqrtHalf<T>;
        };
        const auto four = [=](std::size_t p) __attribute__((always_inline)) {
            return [=](const V* a, V* out) __attribute__((always_inline)) { step<4>(k, p, a, out, two, one, one); };
        };
        const auto eight = [=](std::size_t p, std::size_t half) __attribute__((always_inline)) {
            return [=](const V* a, V* out) __attribute__((always_inline)) {
                step<8>(k, p, a, out, four(half), two, two);
            };
        };
        const auto sixteen = [=](const V* a, V* out) __attribute__((always_inline)) {
            step<16>(k, 4, a, out, eight(1, 0), four(0), four(3));
        };
        step<32>(k, 8, x, y, sixteen, eight(17, 16), eight(17, 16));
    }

private:
    // One split-radix step of length n with the rotation pairs p .. p + n/4 - 1.
    template <std::size_t n, class V, class Half, class QuarterU, class QuarterW>
    [[gnu::always_inline]] static inline void step(const T* k, std::size_t p, const V* a, V* out, const Half& half, const QuarterU& quarter_u,
                     const QuarterW& quarter_w) {
        constexpr std::size_t h = n / 2;
        constexpr std::size_t q = n / 4;
        V e[h];
        V d[h];
        for (std::size_t i = 0; i < h; ++i) {
            e[i] = a[i] + a[n - 1 - i];
            d[i] = a[i] - a[n - 1 - i];
        }
        V even[h];
        half(e, even);
        for (std::size_t i = 0; i < h; ++i) out[2 * i] = even[i];

        V u[q];
        V v[q];
        for (std::size_t i = 0; i < q; ++i) {
            const std::size_t j = h - 1 - i;
            const T c = k[2 * (p + i)];
            const T s = k[2 * (p + i) + 1];
            u[i] = d[i] * c + d[j] * s;
            v[i] = d[j] * c - d[i] * s;
            if (i % 2 == 1) v[i] = -v[i];
        }
        V U[q];
        V W[q];
        quarter_u(u, U);
        quarter_w(v, W);
        out[1] = U[0];
        for (std::size_t i = 1; i < q; ++i) {
            out[4 * i - 1] = U[i] - W[q - i];
            out[4 * i + 1] = U[i] + W[q - i];
        }
        out[n - 1] = -W[0];
    }

    std::array<T, 38> k_;
};

extern template class Dct2Butterfly32<float>;
extern template class Dct2Butterfly32<double>;

}  // namespace kelto
