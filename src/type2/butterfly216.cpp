/*
 * Computes the DCT-II of length 216 as one radix-6 step. Each of 36 passes folds six inputs into
 * one column of six rows in a 216-sample work area. One inner DCT-II of length 36 transforms all
 * rows. A rising recurrence then turns the row results into outputs. The execute entry points only
 * check sizes, pick the work area and loop transform_block over 216-sample blocks.
 */
#include "type2/butterfly216.h"

#include <memory>
#include <string>
#include <utility>

#include "dct2_cache.h"
#include "panic.h"
#include "trig.h"

namespace kelto {

template <class T>
Dct2Butterfly216<T>::Dct2Butterfly216(ExecutorHandle<T> inner, const std::array<T, 252>& twiddles)
    : inner_(std::move(inner)), twiddles_(twiddles) {
    // The check reads the member because inner has already been moved from. The single inner call
    // in transform_block needs rows of exactly 36.
    assert_eq(inner_->length(), 36, "length-216 butterfly: the inner executor has the wrong length");
}

template <class T>
Status Dct2Butterfly216<T>::execute(std::span<T> buffer) const {
    T work[kLength] = {};
    return execute_with_scratch(buffer, std::span<T>(work, kLength));
}

template <class T>
Status Dct2Butterfly216<T>::execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const {
    // A size failure is returned before any block is touched. After that, the loop walks the
    // buffer in blocks of 216 and writes each block back over itself.
    if (auto ok = check_in_place(buffer.size(), kLength, scratch.size(), kLength); !ok) return ok;
    for (std::size_t off = 0; off < buffer.size(); off += kLength)
        if (auto r = transform_block(buffer.data() + off, buffer.data() + off, scratch.data()); !r) return r;
    return {};
}

template <class T>
Status Dct2Butterfly216<T>::execute_out_of_place(std::span<const T> input, std::span<T> output) const {
    return execute_out_of_place_with_scratch(input, output, {});
}

// The caller's scratch is not used out of place: any length is accepted.
template <class T>
Status Dct2Butterfly216<T>::execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                                              std::span<T>) const {
    // The scratch requirement passed here is 0, so the empty scratch from execute_out_of_place is
    // accepted. The local array serves as the work area.
    if (auto ok = check_out_of_place(input.size(), output.size(), kLength, 0, 0); !ok) return ok;
    T work[kLength];
    for (std::size_t off = 0; off < input.size(); off += kLength)
        if (auto r = transform_block(input.data() + off, output.data() + off, work); !r) return r;
    return {};
}

template <class T>
Status Dct2Butterfly216<T>::transform_block(const T* x, T* y, T* w) const {
    constexpr std::size_t M = 36;
    const T two = T(2);
    for (std::size_t n = 0; n < M; ++n) {
        const T* tw = twiddles_.data() + 7 * n;
        const T c1 = tw[0], s1 = tw[1], c2 = tw[2], s2 = tw[3], c3 = tw[4], c5 = tw[5], s5 = tw[6];
        const T a0 = x[n];
        // The six reads cover each 36-sample segment once, alternating between forward and
        // mirrored order. For n = 0 they take x[0], x[71], x[72], x[143], x[144] and x[215].
        const T a1 = x[71 - n];
        const T a2 = x[72 + n];
        const T a3 = x[143 - n];
        const T a4 = x[144 + n];
        const T a5 = x[215 - n];
        const T d14 = a1 - a4;
        const T d23 = a2 - a3;
        const T s14 = a1 + a4;
        const T s23 = a2 + a3;
        const T p = ((two * a0 + d14) + d23) - two * a5;
        const T q = d14 - d23;
        const T r = ((two * a0 - s14) - s23) + two * a5;
        const T s = s14 - s23;
        w[n] = ((((a0 + a1) + a2) + a3) + a4) + a5;
        w[M + n] = c1 * p + s1 * q;
        w[2 * M + n] = c2 * r + s2 * s;
        w[3 * M + n] = (two * (((((a0 - a1) - a2) + a3) + a4) - a5)) * c3;
        // cos 4t R - sqrt3 sin 4t S through the double angle of (cos 2t, sqrt3 sin 2t).
        w[4 * M + n] = (c2 * r - s2 * s) * (two * c2) - r;
        w[5 * M + n] = c5 * p + s5 * q;
    }
    // Every read of x happens before this call, so y may alias x. An inner failure returns before
    // y is written.
    if (auto r = inner_->execute(std::span<T>(w, kLength)); !r) return r;

    y[0] = w[0];
    // Outputs 1 to 5 are half of column 0 of rows 1 to 5. The recurrence below reads them back.
    for (std::size_t r = 1; r < 6; ++r) y[r] = w[r * M] * T(0.5);
    for (std::size_t m = 1; m < M; ++m) {
        y[6 * m] = w[m];
        // Each output subtracts the output mirrored about 6m, which is already written because
        // indices rise. For example, y[7] = w[37] - y[5] and y[11] = w[181] - y[1].
        for (std::size_t r = 1; r < 6; ++r) y[6 * m + r] = w[r * M + m] - y[6 * m - r];
    }
    return {};
}

template <class T>
std::array<T, 252> make_butterfly216_twiddles() {
    const T sqrt3 = T(1.7320508075688772);
    std::array<T, 252> out;
    for (int n = 0; n < 36; ++n) {
        const T a = static_cast<T>(2 * n + 1);
        // Here a = 2n + 1, so n = 0 with k = 1 calls sincospi(1/432), which is the angle t =
        // pi/432 of the table.
        const auto at = [a](int k) { return sincospi((static_cast<T>(k) * a) / T(432)); };
        const SinCos<T> t1 = at(1), t2 = at(2), t3 = at(3), t5 = at(5);
        T* row = out.data() + 7 * n;
        row[0] = t1.cos;
        row[1] = t1.sin * sqrt3;
        row[2] = t2.cos;
        row[3] = t2.sin * sqrt3;
        row[4] = t3.cos;
        row[5] = t5.cos;
        row[6] = t5.sin * -sqrt3;
    }
    return out;
}

template <class T>
ExecutorHandle<T> make_dct2_butterfly216(ExecutorHandle<T> inner) {
    return std::make_shared<const Dct2Butterfly216<T>>(std::move(inner), make_butterfly216_twiddles<T>());
}

template <class T>
ExecutorHandle<T> make_dct2_butterfly216() {
    const auto twiddles = make_butterfly216_twiddles<T>();
    auto inner = dct2_cached<T>(36);
    // An empty result from the cache stops with a panic. Otherwise the contained handle is moved
    // into the butterfly.
    if (!inner) panic("the DCT-II cache has no cell of length 36");
    return std::make_shared<const Dct2Butterfly216<T>>(std::move(*inner), twiddles);
}

template class Dct2Butterfly216<float>;
template class Dct2Butterfly216<double>;
template std::array<float, 252> make_butterfly216_twiddles<float>();
template std::array<double, 252> make_butterfly216_twiddles<double>();
template ExecutorHandle<float> make_dct2_butterfly216<float>(ExecutorHandle<float>);
template ExecutorHandle<double> make_dct2_butterfly216<double>(ExecutorHandle<double>);
template ExecutorHandle<float> make_dct2_butterfly216<float>();
template ExecutorHandle<double> make_dct2_butterfly216<double>();

}  // namespace kelto
