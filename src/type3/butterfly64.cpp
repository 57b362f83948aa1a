#include "type3/butterfly64.h"

#include <string>
#include <utility>

#include "panic.h"
#include "type3/dct3_steps.h"

namespace kelto {

template <class T>
Dct3Butterfly64<T>::Dct3Butterfly64(ExecutorHandle<T> inner, std::array<T, 50> table)
    : inner_(std::move(inner)), t_(table) {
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
    T x[64];
    for (std::size_t i = 0; i < 64; ++i) x[i] = in[i];
    T e[32];
    for (std::size_t j = 0; j < 32; ++j) e[j] = x[2 * j];
    if (auto r = inner_->execute(std::span<T>(e, 32)); !r) return r;

    const T* t = t_.data();
    T sums[16], diffs[16];
    dct3_steps::fold_odd<T, 64>(x, sums, diffs);
    T a[16], b[16];
    dct3_steps::k16<T>(sums, a, t + 32);
    dct3_steps::k16<T>(diffs, b, t + 32);
    T y[64];
    dct3_steps::join<T, T, 64>(e, a, b, t, y);
    for (std::size_t i = 0; i < 64; ++i) out[i] = y[i];
    return {};
}

template class Dct3Butterfly64<float>;
template class Dct3Butterfly64<double>;

}  // namespace kelto
