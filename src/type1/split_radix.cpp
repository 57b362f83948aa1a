/*
 * Computes an odd-length DCT-I from two half-size transforms. The factory checks the length and
 * the inner executors' sizes and records their scratch needs. transform_block folds the input into
 * a DCT-I of h + 1 sums and a DCT-III of h differences, then interleaves their outputs. Scratch
 * holds n work values followed by one inner area that the two calls use in turn.
 */
#include "type1/split_radix.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "checked.h"
#include "fft_executor.h"
#include "panic.h"

namespace kelto {

template <class T>
Dct1SplitRadix<T>::Dct1SplitRadix(ExecutorHandle<T> dct1, ExecutorHandle<T> dct3, std::uint64_t n,
                                  std::uint64_t scratch_len, std::uint64_t s1, std::uint64_t s3)
    : dct1_(std::move(dct1)), dct3_(std::move(dct3)), n_(n), scratch_len_(scratch_len), s1_(s1), s3_(s3) {}

// `x` and `y` may be the same block: the fold reads the whole block into the
// work area before the interleave writes it.
template <class T>
Status Dct1SplitRadix<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    // Example: for n = 5, h = 2, evens holds x0 + x4, x1 + x3 and 2 x2, and odds holds x0 - x4 and
    // x1 - x3.
    const std::uint64_t h = n_ / 2;
    auto [work, inner] = split_scratch(scratch, n_);
    auto [evens, odds] = split_scratch(work, h + 1);
    // Each inner call gets only the length it asked for from the shared inner area.
    auto inner1 = split_scratch(inner, s1_).first;
    auto inner3 = split_scratch(inner, s3_).first;
    for (std::uint64_t i = 0; i < h; ++i) {
        const T p = x[i];
        const T q = x[n_ - 1 - i];
        evens[i] = p + q;
        odds[i] = p - q;
    }
    evens[h] = T(2) * x[h];
    if (auto s = dct1_->execute_with_scratch(evens, inner1); !s) return s;
    if (auto s = dct3_->execute_with_scratch(odds, inner3); !s) return s;
    // y is written only after both inner calls succeed. Even outputs come from the DCT-I and odd
    // ones from the doubled DCT-III.
    for (std::uint64_t i = 0; i < h; ++i) {
        y[2 * i] = evens[i];
        y[2 * i + 1] = T(2) * odds[i];
    }
    // n - 1 = 2h, so this is the last even output.
    y[n_ - 1] = evens[h];
    return {};
}

template <class T>
PlanResult<T> make_dct1_split_radix(std::uint64_t n, ExecutorHandle<T> dct1, ExecutorHandle<T> dct3) {
    // A bad length or handle panics; only a scratch overflow is returned as an error.
    if (n < 3 || n % 2 == 0)
        panic("DCT-I split radix needs an odd length of at least 3, got " + std::to_string(n));
    if (!dct1 || !dct3) panic("DCT-I split radix needs both inner executors");
    const std::uint64_t h = n / 2;
    const std::string h_text = std::to_string(h);
    assert_eq(dct1->length(), h + 1,
              ("Invalid DCT was received, half size + 1 DCT-I is not match to " + h_text).c_str());
    assert_eq(dct3->length(), h, ("Invalid DCT was received, half size DCT-III is not match to " + h_text).c_str());
    const std::uint64_t s1 = dct1->scratch_length();
    const std::uint64_t s3 = dct3->scratch_length();
    auto scratch_len = checked_add(n, std::max(s1, s3));
    if (!scratch_len) return std::unexpected(DctError::size_overflow(n, std::max(s1, s3)));
    return ExecutorHandle<T>(
        std::make_shared<const Dct1SplitRadix<T>>(std::move(dct1), std::move(dct3), n, *scratch_len, s1, s3));
}

template class Dct1SplitRadix<float>;
template class Dct1SplitRadix<double>;
template PlanResult<float> make_dct1_split_radix<float>(std::uint64_t, ExecutorHandle<float>, ExecutorHandle<float>);
template PlanResult<double> make_dct1_split_radix<double>(std::uint64_t, ExecutorHandle<double>,
                                                          ExecutorHandle<double>);

}  // namespace kelto
