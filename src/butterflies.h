// The shared frame of every fixed-length butterfly (any kind, any length):
// argument checks in their fixed order, the loop over blocks, and the choice
// between running several blocks side by side in one 128-bit register and
// running one block alone.
//
// Each kernel is written once over a lane type V, which is either T (one
// block) or Pack128<T> (one block per lane: two f64 or four f32 blocks). Both
// paths therefore perform the very same IEEE operations per block, and a block
// gives the same bits whatever its position in the buffer and whichever
// operation runs it.
//
// Adding a butterfly of kind K and length N:
//
//   template <class T>
//   class Dst2Butterfly5 final : public ButterflyExecutor<T, Dst2Butterfly5<T>, 5> {
//   public:
//       explicit Dst2Butterfly5(std::array<T, 4> twiddles) : tw_(twiddles) {}
//
//       // x: the N inputs of the block(s), y: the N outputs; x and y never alias.
//       template <class V>
//       void kernel(const V (&x)[5], V (&y)[5]) const {
//           const V s = x[0] + x[4];         // V op V
//           y[0] = s * tw_[0];               // V op T broadcasts the constant
//           y[1] = (x[1] - x[3]) * T(0.5);   // literals: T(64-bit literal)
//           ...
//       }
//
//   private:
//       std::array<T, 4> tw_;
//   };
//
// Rules for kernel bodies: straight-line code, no branch on the data, no
// std::fma (each product and sum is its own rounded operation), values of
// type V and constants of type T only. The kernel must be public (it may be
// reused inline by a longer butterfly) and const. The header of the
// butterfly holds the class; its .cpp instantiates it for float and double
// (`template class Dst2Butterfly5<float>;` ...), with matching
// `extern template` lines in the header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "error.h"
#include "executor.h"

namespace kelto {

template <class T>
struct Pack128Of;
template <>
struct Pack128Of<float> {
    typedef float type __attribute__((vector_size(16)));
};
template <>
struct Pack128Of<double> {
    typedef double type __attribute__((vector_size(16)));
};

// One 128-bit register of samples; lane l belongs to block l of a group.
template <class T>
using Pack128 = typename Pack128Of<T>::type;

template <class T>
inline constexpr std::size_t kPack128Lanes = 16 / sizeof(T);

// sqrt(1/2) as every butterfly writes it: 0x3FE6A09E667F3BCD in f64,
// 0x3F3504F3 in f32.
template <class T>
inline constexpr T kSqrtHalf = T(0.7071067811865476);

// `ReportedScratch` is what `scratch_length()` reports. It is 0 for almost
// every butterfly; a few report a length that decompositions reserve for them,
// although their kernels use none either. `Grouped` = false runs every block
// alone instead of several side by side.
template <class T, class Kernel, std::size_t N, std::size_t ReportedScratch = 0, bool Grouped = true>
class ButterflyExecutor : public DctExecutor<T> {
public:
    static constexpr std::size_t kLength = N;

    // Butterflies need no scratch: whatever is passed is neither checked nor
    // touched, whatever `scratch_length()` reports.
    Status execute(std::span<T> buffer) const final { return run_in_place(buffer); }
    Status execute_with_scratch(std::span<T> buffer, std::span<T>) const final { return run_in_place(buffer); }
    Status execute_out_of_place(std::span<const T> input, std::span<T> output) const final {
        return run_out_of_place(input, output);
    }
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T>) const final {
        return run_out_of_place(input, output);
    }
    std::uint64_t length() const final { return N; }
    std::uint64_t scratch_length() const final { return ReportedScratch; }

private:
    Status run_in_place(std::span<T> buffer) const {
        if (auto ok = check_in_place(buffer.size(), N, 0, 0); !ok) return ok;
        run_blocks(buffer.data(), buffer.data(), buffer.size() / N);
        return {};
    }

    Status run_out_of_place(std::span<const T> input, std::span<T> output) const {
        if (auto ok = check_out_of_place(input.size(), output.size(), N, 0, 0); !ok) return ok;
        run_blocks(input.data(), output.data(), input.size() / N);
        return {};
    }

    // `in` may equal `out`: every block is read whole before it is written.
    void run_blocks(const T* in, T* out, std::size_t blocks) const {
        constexpr std::size_t L = kPack128Lanes<T>;
        const Kernel& k = static_cast<const Kernel&>(*this);
        std::size_t groups = Grouped ? blocks / L : 0;
        std::size_t rest = Grouped ? blocks % L : blocks;
        if constexpr (Grouped)
            for (; groups != 0; --groups, in += L * N, out += L * N) run_group(k, in, out);
        for (; rest != 0; --rest, in += N, out += N) {
            T x[N];
            T y[N];
            for (std::size_t i = 0; i < N; ++i) x[i] = in[i];
            k.kernel(x, y);
            for (std::size_t i = 0; i < N; ++i) out[i] = y[i];
        }
    }

    // L consecutive blocks, lane l holding block l.
    static void run_group(const Kernel& k, const T* src, T* dst) {
        using P = Pack128<T>;
        P x[N];
        P y[N];
        for (std::size_t i = 0; i < N; ++i) {
            if constexpr (kPack128Lanes<T> == 4)
                x[i] = P{src[i], src[N + i], src[2 * N + i], src[3 * N + i]};
            else
                x[i] = P{src[i], src[N + i]};
        }
        k.kernel(x, y);
        for (std::size_t i = 0; i < N; ++i)
            for (std::size_t l = 0; l < kPack128Lanes<T>; ++l) dst[l * N + i] = y[i][l];
    }
};

}  // namespace kelto
