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
    // Ask for the memory without exceptions first: a request the allocator
    // refuses is then an error value wherever the allocator is replaced.
    const std::size_t bytes = static_cast<std::size_t>(entries) * sizeof(AvxStore<T>);
    if (bytes > 0) {
        void* probe = ::operator new(bytes, std::align_val_t{alignof(AvxStore<T>)}, std::nothrow);
        if (probe == nullptr) return std::unexpected(DctError::out_of_memory(count));
        ::operator delete(probe, std::align_val_t{alignof(AvxStore<T>)});
    }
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
