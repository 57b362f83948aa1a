/*
 * Builds and runs a length-3m DST-II step over an inner executor of length m. The builder fills
 * three unit-circle twiddles per column. Each block is folded through them into three rows,
 * transformed row by row, then interleaved into the output.
 */
#include "type2/dst_radix3.h"

#include <memory>
#include <utility>

#include "checked.h"
#include "panic.h"
#include "trig.h"

namespace kelto {

namespace {

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return checked_add(a, b).value_or(UINT64_MAX);
}

// The point at angle 2 pi q / (12N): the argument -2q/(12N) is formed in
// 64-bit, then handed to the routine of the sample precision.
template <class T>
Complex<T> circle_point(std::uint64_t q, double twelve_n) {
    const double a = (static_cast<double>(q) * -2.0) / twelve_n;
    const SinCos<T> sc = sincospi(static_cast<T>(a));
    return {sc.cos, -sc.sin};
}

}  // namespace

template <class T>
Dst2Radix3<T>::Dst2Radix3(ExecutorHandle<T> inner, AlignedBuffer<Complex<T>> twiddles, std::uint64_t length)
    : inner_(std::move(inner)), twiddles_(std::move(twiddles)), length_(length) {
    // The fold reads three twiddles per column; a mismatch would read past them.
    if (length_ == 0 || length_ % 3 != 0 || twiddles_.size() != length_ || inner_->length() != length_ / 3)
        panic("DST-II radix 3 state does not match the length");
}

template <class T>
std::uint64_t Dst2Radix3<T>::scratch_length() const {
    return saturating_add(2 * length_, inner_->scratch_length());
}

template <class T>
Status Dst2Radix3<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    // Scratch: fold rows p, q, r in [0, n), inner results in [n, 2n), inner scratch from 2n.
    const std::size_t n = length_;
    const std::size_t m = n / 3;
    T* p = scratch.data();
    T* q = p + m;
    T* r = p + 2 * m;
    const auto inner_scratch = scratch.subspan(2 * n);
    const Complex<T>* tw = twiddles_.data();

    // Every read of x happens here, before y is written, so x and y may be one block. Column k
    // mixes x[k], the mirrored x[2m-1-k] and x[2m+k] with the twiddles stored at 3k; the third row
    // flips sign on odd k.
    for (std::size_t k = 0; k < m; ++k) {
        const T a = x[k];
        const T b = x[2 * m - 1 - k];
        const T c = x[2 * m + k];
        const Complex<T> w1 = tw[3 * k];
        const Complex<T> w2 = tw[3 * k + 1];
        const Complex<T> w3 = tw[3 * k + 2];
        p[k] = (a - b) + c;
        q[k] = w1.re * a + (w3.re * c - w2.re * b);
        const T s = w1.im * a + (w2.im * b + w3.im * c);
        r[k] = (k & 1) ? -s : s;
    }

    const auto fold = scratch.first(n);
    const auto result = scratch.subspan(n, n);
    // Rows run out of place from the fold region into the result region; the first failing row's
    // status is returned before y is touched.
    for (std::size_t row = 0; row < 3; ++row) {
        if (auto st = inner_->execute_out_of_place_with_scratch(fold.subspan(row * m, m), result.subspan(row * m, m),
                                                                inner_scratch);
            !st)
            return st;
    }

    const T* u = result.data();
    const T* v = u + m;
    const T* w = u + 2 * m;
    // Outputs 3t+2 come from the first row alone; 3t+1 and 3s pair the second row with the third
    // read backwards, and y[3m-2] and y[0] take the leftover single terms. For m = 1: y = {w[0],
    // v[0], u[0]}.
    for (std::size_t t = 0; t < m; ++t) y[3 * t + 2] = u[t];
    for (std::size_t t = 0; t + 1 < m; ++t) y[3 * t + 1] = v[t] - w[m - 2 - t];
    y[3 * m - 2] = v[m - 1];
    for (std::size_t s = 1; s < m; ++s) y[3 * s] = v[s - 1] + w[m - 1 - s];
    y[0] = w[m - 1];
    return {};
}

template <class T>
PlanResult<T> make_dst2_radix3(ExecutorHandle<T> inner) {
    const std::uint64_t m = inner->length();
    if (m == 0) panic("DST-II radix 3 cannot be built over a zero-length transform");
    const auto n = checked_mul(m, 3);
    if (!n) return std::unexpected(DctError::size_overflow(m, 3));

    auto table = AlignedBuffer<Complex<T>>::zeroed(*n);
    if (!table) return std::unexpected(table.error());
    const std::uint64_t four_n = 4 * *n;  // the table exists, so N < 2^60
    const double twelve_n = static_cast<double>(*n) * 12.0;
    Complex<T>* tw = table->data();
    for (std::uint64_t k = 0; k < m; ++k) {
        // Example m = 1 (N = 3): odd = 3 and four_n = 12, so q = 3, 9, 15 over 36 give angles
        // pi/6, pi/2 and 5 pi/6.
        const std::uint64_t odd = 3 * (2 * k + 1);
        tw[3 * k] = circle_point<T>(odd, twelve_n);
        tw[3 * k + 1] = circle_point<T>(four_n - odd, twelve_n);
        tw[3 * k + 2] = circle_point<T>(four_n + odd, twelve_n);
    }
    return std::make_shared<const Dst2Radix3<T>>(std::move(inner), std::move(*table), *n);
}

template class Dst2Radix3<float>;
template class Dst2Radix3<double>;
template PlanResult<float> make_dst2_radix3<float>(ExecutorHandle<float>);
template PlanResult<double> make_dst2_radix3<double>(ExecutorHandle<double>);

}  // namespace kelto
