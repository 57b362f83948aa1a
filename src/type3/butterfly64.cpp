/*
 * Runs the length-64 DCT-III one 64-value block at a time. Each block is copied, and its 32 even
 * inputs go through the shared inner executor in place on a local buffer. dct3_join64::join then
 * combines that result with the full copy and the 50-value table into the 64 outputs. The
 * constructor checks the inner length once, so the per-block path does not test it again.
 */
#include "type3/butterfly64.h"

#include <string>
#include <utility>

#include "panic.h"
#include "type3/butterfly64_join.h"

namespace kelto {

template <class T>
Dct3Butterfly64<T>::Dct3Butterfly64(ExecutorHandle<T> inner, std::array<T, 50> table)
    : inner_(std::move(inner)), t_(table) {
    // A null handle is reported as length 0 in the message rather than dereferenced.
    if (!inner_ || inner_->length() != 32)
        panic("the DCT-III of length 64 needs an inner DCT-III of length 32, got " +
              std::to_string(inner_ ? inner_->length() : 0));
}

template <class T>
Status Dct3Butterfly64<T>::run_in_place(std::span<T> buffer) const {
    if (auto ok = check_in_place(buffer.size(), 64, 0, 0); !ok) return ok;
    for (std::size_t off = 0; off < buffer.size(); off += 64)
        if (auto r = block(buffer.data() + off, buffer.data() + off); !r) return r;
    return {};
}

template <class T>
Status Dct3Butterfly64<T>::run_out_of_place(std::span<const T> input, std::span<T> output) const {
    if (auto ok = check_out_of_place(input.size(), output.size(), 64, 0, 0); !ok) return ok;
    for (std::size_t off = 0; off < input.size(); off += 64)
        if (auto r = block(input.data() + off, output.data() + off); !r) return r;
    return {};
}

template <class T>
Status Dct3Butterfly64<T>::block(const T* in, T* out) const {
    // The whole copy is kept because join reads the odd inputs from x after the even half has been
    // transformed.
    T x[64];
    for (std::size_t i = 0; i < 64; ++i) x[i] = in[i];
    T e[32];
    for (std::size_t j = 0; j < 32; ++j) e[j] = x[2 * j];
    if (auto r = inner_->execute(std::span<T>(e, 32)); !r) return r;

    T y[64];
    dct3_join64::join<T, T>(x, e, y, t_.data());
    for (std::size_t i = 0; i < 64; ++i) out[i] = y[i];
    return {};
}

template class Dct3Butterfly64<float>;
template class Dct3Butterfly64<double>;

}  // namespace kelto
