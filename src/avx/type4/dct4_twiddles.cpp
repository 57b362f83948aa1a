#include "avx/type4/dct4_twiddles.h"

#include <array>
#include <cstring>

#include "complex.h"
#include "twiddles.h"

namespace kelto {
namespace {

template <class T>
constexpr std::size_t kLanes = 32 / sizeof(T);

template <class T>
AvxStore<T> store_of(const std::array<T, kLanes<T>>& lanes) {
    AvxStore<T> s;
    static_assert(sizeof(s) == sizeof(lanes));
    std::memcpy(static_cast<void*>(&s), lanes.data(), sizeof(s));
    return s;
}

}  // namespace

template <class T>
AvxTable<T> make_avx_dct4_radix2_twiddles(std::uint64_t n, std::uint64_t big_n) {
    constexpr std::size_t L = kLanes<T>;
    const std::uint64_t groups = (n + L - 1) / L;
    AvxTable<T> table;
    table.reserve(2 * groups);
    for (std::uint64_t g = 0; g < groups; ++g) {
        std::array<T, L> c{};
        std::array<T, L> s{};
        for (std::size_t l = 0; l < L && g * L + l < n; ++l) {
            const Complex<T> t = make_fft_twiddle<T>(2 * (g * L + l) + 1, 8 * big_n);
            c[l] = t.re;
            s[l] = -t.im;
        }
        table.push_back(store_of<T>(c));
        table.push_back(store_of<T>(s));
    }
    return table;
}

template <class T>
AvxTable<T> make_avx_dct4_mixed_radix_twiddles(std::uint64_t p, std::uint64_t m, std::uint64_t big_n) {
    constexpr std::size_t L = kLanes<T>;
    const std::uint64_t pairs = (p - 1) / 2;
    const std::uint64_t groups = (m + L - 1) / L;
    AvxTable<T> table;
    table.reserve(2 * pairs * groups);
    for (std::uint64_t g = 0; g < groups; ++g)
        for (std::uint64_t j = 0; j < pairs; ++j) {
            std::array<T, L> c{};
            std::array<T, L> s{};
            for (std::size_t l = 0; l < L && g * L + l < m; ++l) {
                const Complex<T> t = make_dct4_twiddle<T>(p, j, g * L + l, big_n);
                c[l] = t.re;
                s[l] = t.im;
            }
            table.push_back(store_of<T>(c));
            table.push_back(store_of<T>(s));
        }
    return table;
}

template AvxTable<double> make_avx_dct4_radix2_twiddles<double>(std::uint64_t, std::uint64_t);
template AvxTable<float> make_avx_dct4_radix2_twiddles<float>(std::uint64_t, std::uint64_t);
template AvxTable<double> make_avx_dct4_mixed_radix_twiddles<double>(std::uint64_t, std::uint64_t, std::uint64_t);
template AvxTable<float> make_avx_dct4_mixed_radix_twiddles<float>(std::uint64_t, std::uint64_t, std::uint64_t);

}  // namespace kelto
