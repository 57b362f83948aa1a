/*
 * Checks and carries out row-major transposes. transpose verifies that w*h neither overflows nor
 * exceeds either array, returns early for an empty block, and then passes raw pointers to the
 * variant's transpose_unchecked. The f32 factory picks the AVX2 variant or the portable one by
 * processor features.
 */
#include "transpose.h"

#include <string>

#include "checked.h"
#include "cpu_features.h"
#include "panic.h"

namespace kelto {

template <class T>
void Transposer<T>::transpose(std::span<const T> source, std::span<T> destination) const {
    const auto count = checked_mul(width_, height_);
    if (!count) panic("validated transpose dimensions must not overflow");
    if (source.size() < *count)
        panic("transpose source has " + std::to_string(source.size()) + " elements, but " +
              std::to_string(*count) + " are required");
    if (destination.size() < *count)
        panic("transpose destination has " + std::to_string(destination.size()) + " elements, but " +
              std::to_string(*count) + " are required");
    // Returning here means no variant ever receives an empty block.
    if (*count == 0) return;
    transpose_unchecked(source.data(), destination.data());
}

template <class T>
void ScalarTransposer<T>::transpose_unchecked(const T* source, T* destination) const {
    const std::size_t w = this->width_;
    const std::size_t h = this->height_;
    for (std::size_t c = 0; c < w; ++c) {
        // Destination row c holds h values and starts at c*h. For example, with w = 3 and h = 2, c
        // = 1 and r = 1 write destination[3] = source[4].
        T* row = destination + c * h;
        for (std::size_t r = 0; r < h; ++r) row[r] = source[r * w + c];
    }
}

TransposerHandle<float> make_transposer(std::uint64_t width, std::uint64_t height) {
    if (cpu_has_avx2_fma()) return detail::make_avx_transposer_f32(width, height);
    return std::make_shared<const ScalarTransposer<float>>(width, height);
}

template class Transposer<float>;
template class Transposer<double>;
template class ScalarTransposer<float>;
template class ScalarTransposer<double>;

}  // namespace kelto
