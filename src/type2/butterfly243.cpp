/*
 * Computes a length-243 DCT-II in one radix-3 step. The input folds into three length-81
 * sequences: a plain sum, and two sequences rotated by the 81-row twiddle table. One length-81
 * inner executor transforms each sequence in place, and the results interleave into the outputs.
 * The factories pair the table with either a given inner executor or the cached one.
 */
#include "type2/butterfly243.h"

#include <memory>
#include <span>
#include <utility>

#include "dct2_cache.h"
#include "panic.h"
#include "trig.h"

namespace kelto {

template <class T>
Dct2Butterfly243<T>::Dct2Butterfly243(ExecutorHandle<T> inner, const std::array<T, 324>& twiddles)
    : inner_(std::move(inner)), twiddles_(twiddles) {
    // Every inner call in transform_block spans 81 values, so a mismatched length panics here, at
    // construction.
    assert_eq(inner_->length(), 81, "length-243 butterfly: the inner executor has the wrong length");
}

template <class T>
Status Dct2Butterfly243<T>::transform_block(const T* x, T* y) const {
    constexpr std::size_t M = 81;
    const T two = T(2);
    T u0[M];
    T u1[M];
    T u2[M];
    for (std::size_t n = 0; n < M; ++n) {
        const T* tw = twiddles_.data() + 4 * n;
        const T a0 = x[n];
        // Over n = 0..80 this reads x[0..80] forward, x[161..81] backward and x[162..242] forward,
        // so each input is read once.
        const T a1 = x[161 - n];
        const T a2 = x[162 + n];
        const T p = (two * a0 - a1) - a2;
        const T q = a1 - a2;
        u0[n] = (a0 + a1) + a2;
        u1[n] = tw[0] * p + tw[1] * q;
        u2[n] = tw[2] * p + tw[3] * q;
    }
    // Each sequence is transformed in place, and the first failing status is returned before any
    // of y is written.
    for (T* u : {u0, u1, u2})
        if (auto r = inner_->execute(std::span<T>(u, M)); !r) return r;

    for (std::size_t m = 0; m < M; ++m) y[3 * m] = u0[m];
    // u1[0] and u2[0] count y[1] and y[2] twice, so they are halved.
    y[1] = u1[0] * T(0.5);
    y[2] = u2[0] * T(0.5);
    // The loop must run in ascending m, because each step reads outputs from the step before: m =
    // 1 reads y[2] and y[1], set just above.
    for (std::size_t m = 1; m < M; ++m) {
        y[3 * m + 1] = u1[m] - y[3 * m - 1];
        y[3 * m + 2] = u2[m] - y[3 * m - 2];
    }
    return {};
}

template <class T>
std::array<T, 324> make_butterfly243_twiddles() {
    const T sqrt3 = T(1.7320508075688772);
    std::array<T, 324> out;
    for (int n = 0; n < 81; ++n) {
        const T a = static_cast<T>(2 * n + 1);
        const SinCos<T> t1 = sincospi(a / T(486));
        const SinCos<T> t2 = sincospi((T(2) * a) / T(486));
        T* row = out.data() + 4 * n;
        row[0] = t1.cos;
        row[1] = t1.sin * sqrt3;
        row[2] = t2.cos;
        row[3] = t2.sin * -sqrt3;
    }
    return out;
}

template <class T>
ExecutorHandle<T> make_dct2_butterfly243(ExecutorHandle<T> inner) {
    return std::make_shared<const Dct2Butterfly243<T>>(std::move(inner), make_butterfly243_twiddles<T>());
}

template <class T>
ExecutorHandle<T> make_dct2_butterfly243() {
    auto inner = dct2_cached<T>(81);
    if (!inner) panic("the DCT-II cache has no cell of length 81");
    return std::make_shared<const Dct2Butterfly243<T>>(std::move(*inner), make_butterfly243_twiddles<T>());
}

template class Dct2Butterfly243<float>;
template class Dct2Butterfly243<double>;
template std::array<float, 324> make_butterfly243_twiddles<float>();
template std::array<double, 324> make_butterfly243_twiddles<double>();
template ExecutorHandle<float> make_dct2_butterfly243<float>(ExecutorHandle<float>);
template ExecutorHandle<double> make_dct2_butterfly243<double>(ExecutorHandle<double>);
template ExecutorHandle<float> make_dct2_butterfly243<float>();
template ExecutorHandle<double> make_dct2_butterfly243<double>();

}  // namespace kelto
