// Building an AVX twiddle table whose size the caller chose: a table too large
// to allocate is reported as `OutOfMemory`, as the portable twins report
// theirs, instead of ending the process. Plain code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "avx/avx_twiddles.h"
#include "error.h"

namespace kelto {
namespace {

// `entries`: the vectors the table will hold; `count`: the twiddles reported
// when it cannot be built.
template <class T, class Build>
DctResult<AvxTable<T>> try_avx_table(std::uint64_t entries, std::uint64_t count, Build build) {
    if (entries > static_cast<std::uint64_t>(PTRDIFF_MAX) / sizeof(AvxStore<T>))
        return std::unexpected(DctError::out_of_memory(count));
    try {
        return build();
    } catch (const std::bad_alloc&) {
        return std::unexpected(DctError::out_of_memory(count));
    } catch (const std::length_error&) {
        return std::unexpected(DctError::out_of_memory(count));
    }
}

}  // namespace
}  // namespace kelto
