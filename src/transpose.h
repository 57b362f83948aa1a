// Transpose of a row-major block: h source rows of w values become w rows of
// h values. Used between the two passes of the 2-D executor and inside the
// coprime (prime-factor) executors.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace kelto {

template <class T>
class Transposer {
public:
    Transposer(std::uint64_t width, std::uint64_t height) : width_(width), height_(height) {}
    virtual ~Transposer() = default;

    // destination[c*h + r] = source[r*w + c] for r < h, c < w. Values of
    // either array beyond w*h are neither read nor written. Stops with a panic
    // when w*h overflows or either array is shorter than w*h.
    void transpose(std::span<const T> source, std::span<T> destination) const;

    std::uint64_t width() const { return width_; }
    std::uint64_t height() const { return height_; }

protected:
    // Both arrays hold at least w*h values, and they do not overlap.
    virtual void transpose_unchecked(const T* source, T* destination) const = 0;

    std::uint64_t width_;
    std::uint64_t height_;
};

template <class T>
using TransposerHandle = std::shared_ptr<const Transposer<T>>;

// Portable variant: writes the destination row by row, reading source columns.
template <class T>
class ScalarTransposer final : public Transposer<T> {
public:
    using Transposer<T>::Transposer;

protected:
    void transpose_unchecked(const T* source, T* destination) const override;
};

extern template class Transposer<float>;
extern template class Transposer<double>;
extern template class ScalarTransposer<float>;
extern template class ScalarTransposer<double>;

// 32-bit samples: the AVX2 variant when the processor has AVX2 and FMA, else
// the portable one. Both give identical results.
TransposerHandle<float> make_transposer(std::uint64_t width, std::uint64_t height);

namespace detail {
// The AVX2 variant itself; only to be called where `cpu_has_avx2_fma()` holds.
TransposerHandle<float> make_avx_transposer_f32(std::uint64_t width, std::uint64_t height);
}  // namespace detail

}  // namespace kelto
