/*
 * Builds the AVX twiddle tables by computing each group of L consecutive indices into plain arrays
 * of T and packing each array into one vector store through store_of. The arrays are
 * value-initialised, and the lane loops break at the first index past the end, so the lanes of a
 * last, partial group hold 0.0. Each builder reserves exactly the number of entries it pushes. The
 * templates are defined here and explicitly instantiated for float and double at the end.
 */
#include "avx/avx_twiddles.h"

#include <cstring>

#include "avx/table_lanes.h"
#include "complex.h"
#include "trig.h"
#include "twiddles.h"
#include "butterfly25_twiddles.h"

namespace kelto {
namespace {

template <class T>
T sqrt3() {
    return T(1.7320508075688772);
}

template <class T, class F>
AvxTable<T> mixed_radix_table(std::uint64_t p, std::uint64_t n, std::uint64_t big_n, F f) {
    constexpr std::size_t L = kLanes<T>;
    // There are h rows, one for each q = p-1, p-3, ..., 2, and n = 0 gives count 0 and an empty
    // table. Example: p=5, n=6, L=4 gives h=2, count=5, groups=2, so 8 entries.
    const std::uint64_t h = (p - 1) / 2;
    const std::uint64_t count = n > 0 ? n - 1 : 0;
    const std::uint64_t groups = (count + L - 1) / L;
    // 2N as a double, then in T.
    const T two_n = static_cast<T>(static_cast<double>(2 * big_n));
    AvxTable<T> table;
    table.reserve(2 * h * groups);
    for (std::uint64_t g = 0; g < groups; ++g) {
        for (std::uint64_t r = 0; r < h; ++r) {
            const T q = static_cast<T>(p - 1 - 2 * r);
            std::array<T, L> fwd{};
            std::array<T, L> mir{};
            for (std::size_t l = 0; l < L; ++l) {
                const std::uint64_t j = g * L + 1 + l;
                // Indices rise with the lane, so the first j past n-1 ends the group: in the
                // example, group 1 fills lane 0 with j=5 and leaves lanes 1 to 3 zero.
                if (j > count) break;
                fwd[l] = f((q * static_cast<T>(j)) / two_n);
                // The mirrored entry uses n - j: for p=5, n=6, N=30, row q=4 and j=5 the forward
                // lane takes f(20/60) and the mirrored lane takes f(4/60).
                mir[l] = f((q * static_cast<T>(n - j)) / two_n);
            }
            table.push_back(store_of<T>(fwd));
            table.push_back(store_of<T>(mir));
        }
    }
    return table;
}

}  // namespace

template <class T>
AvxTable<T> make_mixed_radix_cos_twiddles(std::uint64_t p, std::uint64_t n, std::uint64_t big_n) {
    return mixed_radix_table<T>(p, n, big_n, [](T x) { return cospi(x); });
}

template <class T>
AvxTable<T> make_mixed_radix_tan_twiddles(std::uint64_t p, std::uint64_t n, std::uint64_t big_n) {
    return mixed_radix_table<T>(p, n, big_n, [](T x) { return tanpi(x); });
}

template <class T>
AvxTable<T> make_radix6_twiddles(std::uint64_t big_n) {
    constexpr std::size_t L = kLanes<T>;
    const std::uint64_t m = big_n / 6;
    const std::uint64_t groups = (m + L - 1) / L;
    const T s3 = sqrt3<T>();
    AvxTable<T> table;
    // Seven entries per group: N=12 with L=4 gives m=2 and one group, with k=0 and 1 in lanes 0
    // and 1 and zeros in lanes 2 and 3.
    table.reserve(7 * groups);
    for (std::uint64_t g = 0; g < groups; ++g) {
        std::array<std::array<T, L>, 7> e{};
        for (std::size_t l = 0; l < L; ++l) {
            const std::uint64_t k = g * L + l;
            if (k >= m) break;
            const T a = static_cast<T>(2 * k + 1);
            const Complex<T> t1 = make_dct_twiddle<T>(big_n, a);
            const Complex<T> t2 = make_dct_twiddle<T>(big_n, a + a);
            const Complex<T> t3 = make_dct_twiddle<T>(big_n, T(3) * a);
            const Complex<T> t5 = make_dct_twiddle<T>(big_n, T(5) * a);
            // Entries 0, 2, 4 and 5 take the re parts of the twiddles at a, 2a, 3a and 5a. Entries
            // 1 and 3 take sqrt3 times an im part, and entry 6 takes -sqrt3 times the im part at
            // 5a.
            e[0][l] = t1.re;
            e[1][l] = s3 * t1.im;
            e[2][l] = t2.re;
            e[3][l] = s3 * t2.im;
            e[4][l] = t3.re;
            e[5][l] = t5.re;
            e[6][l] = (-s3) * t5.im;
        }
        for (const auto& v : e) table.push_back(store_of<T>(v));
    }
    return table;
}

template <class T>
AvxTable<T> make_split_radix_twiddles(std::uint64_t big_n) {
    constexpr std::size_t L = kLanes<T>;
    // One cosine and one sine vector per group: N=16 with L=8 gives q=4, one group, and zero lanes
    // 4 to 7.
    const std::uint64_t q = big_n / 4;
    const std::uint64_t groups = (q + L - 1) / L;
    AvxTable<T> table;
    table.reserve(2 * groups);
    for (std::uint64_t g = 0; g < groups; ++g) {
        std::array<T, L> c{};
        std::array<T, L> s{};
        for (std::size_t l = 0; l < L; ++l) {
            const std::uint64_t k = g * L + l;
            if (k >= q) break;
            const Complex<T> t = make_fft_twiddle<T>(2 * k + 1, 4 * big_n);
            c[l] = t.re;
            s[l] = -t.im;
        }
        table.push_back(store_of<T>(c));
        table.push_back(store_of<T>(s));
    }
    return table;
}

template <class T>
AvxTable<T> make_radix3_twiddles(std::uint64_t big_n) {
    constexpr std::size_t L = kLanes<T>;
    const std::uint64_t m = big_n / 3;
    const std::uint64_t groups = (m + L - 1) / L;
    const T s3 = sqrt3<T>();
    AvxTable<T> table;
    // Four entries per group over the arguments 2k+1 and 2(2k+1); only entry 3 is negated.
    table.reserve(4 * groups);
    for (std::uint64_t g = 0; g < groups; ++g) {
        std::array<std::array<T, L>, 4> e{};
        for (std::size_t l = 0; l < L; ++l) {
            const std::uint64_t k = g * L + l;
            if (k >= m) break;
            const Complex<T> t1 = make_dct_twiddle<T>(big_n, static_cast<T>(2 * k + 1));
            const Complex<T> t2 = make_dct_twiddle<T>(big_n, static_cast<T>(2 * (2 * k + 1)));
            e[0][l] = t1.re;
            e[1][l] = s3 * t1.im;
            e[2][l] = t2.re;
            e[3][l] = -s3 * t2.im;
        }
        for (const auto& v : e) table.push_back(store_of<T>(v));
    }
    return table;
}

template <class T>
std::array<AvxStore<T>, 8> pack_butterfly25_avx_twiddles() {
    constexpr std::size_t L = kLanes<T>;
    const std::array<T, 32> t = make_butterfly25_twiddles<T>();
    std::array<AvxStore<T>, 8> out;
    // Lane i of vector j takes t[4i+j], and lane i of vector 4+j takes t[16+4i+j]. For example,
    // j=1 gathers t[1], t[5], t[9], t[13] and t[17], t[21], t[25], t[29]. Only lanes 0 to 3 are
    // written, so f32 lanes 4 to 7 stay zero.
    for (std::size_t j = 0; j < 4; ++j) {
        std::array<T, L> tan{};
        std::array<T, L> cos{};
        for (std::size_t i = 0; i < 4; ++i) {
            tan[i] = t[4 * i + j];
            cos[i] = t[16 + 4 * i + j];
        }
        out[j] = store_of<T>(tan);
        out[4 + j] = store_of<T>(cos);
    }
    return out;
}

// l must be below 4 here and below 8 in the f32 overload; the memcpy reads the 256-bit value as
// plain lanes.
double lane_of(const AvxStoreD& v, unsigned l) {
    double t[4];
    std::memcpy(t, static_cast<const void*>(&v), sizeof(t));
    return t[l];
}

float lane_of(const AvxStoreF& v, unsigned l) {
    float t[8];
    std::memcpy(t, static_cast<const void*>(&v), sizeof(t));
    return t[l];
}

// The explicit instantiations let other units link against the float and double versions without
// seeing the template bodies.
#define KELTO_AVX_TABLES(T)                                                                                  \
    template AvxTable<T> make_mixed_radix_cos_twiddles<T>(std::uint64_t, std::uint64_t, std::uint64_t);   \
    template AvxTable<T> make_mixed_radix_tan_twiddles<T>(std::uint64_t, std::uint64_t, std::uint64_t);   \
    template AvxTable<T> make_radix6_twiddles<T>(std::uint64_t);                                           \
    template AvxTable<T> make_split_radix_twiddles<T>(std::uint64_t);                                      \
    template AvxTable<T> make_radix3_twiddles<T>(std::uint64_t);                                           \
    template std::array<AvxStore<T>, 8> pack_butterfly25_avx_twiddles<T>();
KELTO_AVX_TABLES(float)
KELTO_AVX_TABLES(double)
#undef KELTO_AVX_TABLES

}  // namespace kelto
