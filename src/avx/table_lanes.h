// Entries of the AVX twiddle tables from their lane values. Plain code for
// the units that build tables (building one runs no AVX instruction);
// internal linkage.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>

#include "avx/avx_twiddles.h"

namespace kelto {
namespace {

// Lanes of one 256-bit entry: 4 in f64, 8 in f32.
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
}  // namespace kelto
