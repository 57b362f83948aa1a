// Element types of the AVX twiddle tables: one 256-bit vector each, 32-byte
// aligned. Declaring them needs no AVX code; only the kernels that load them
// are compiled for AVX2.
#pragma once

#include <immintrin.h>

#include <span>
#include <string>

namespace kelto {

struct alignas(32) AvxStoreD {
    __m256d v;
};

struct alignas(32) AvxStoreF {
    __m256 v;
};

static_assert(sizeof(AvxStoreD) == 32 && alignof(AvxStoreD) == 32);
static_assert(sizeof(AvxStoreF) == 32 && alignof(AvxStoreF) == 32);

// Debug text of a list, used in the panic messages of table-length checks:
// "[AvxStoreD(1.0, 0.5, -2.0, 0.0001)]", or with `alternate` one item and one
// lane per line, indented by four spaces per nesting level. Lanes print as
// the shortest decimal that reads back exactly. Runs no AVX instruction.
std::string debug_text(std::span<const AvxStoreD> items, bool alternate = false);
std::string debug_text(std::span<const AvxStoreF> items, bool alternate = false);

}  // namespace kelto
