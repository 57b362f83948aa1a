// The frame of the process-wide butterfly caches. A family lists its cached
// lengths in one table of rows
//
//   template <class T>
//   constexpr CacheRow<T> kDct2Rows[] = {
//       {8, init_dct2_8<T>, make_avx_dct2_butterfly8<T>},   // with a vectorised twin
//       {10, init_dct2_10<T>, nullptr},                     // portable only
//       ...
//   };
//
// and `CacheTable<T, kDct2Rows<T>>` derives from it the lookup, the list of
// cached lengths and one cell per row. Each cell is its own function-local
// static, so cells initialise independently (an initialiser may request other
// cells) and no lock is shared between them. An initialiser that throws
// leaves its cell empty, and the next request runs it again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>

#include "cpu_features.h"
#include "executor.h"

namespace kelto {

template <class T>
struct CacheRow {
    std::uint64_t length;
    ExecutorHandle<T> (*portable)();
    // The AVX2/FMA twin, or nullptr where the length has none in this precision.
    ExecutorHandle<T> (*avx)();
};

template <class T, const auto& Rows>
class CacheTable {
public:
    static constexpr std::size_t kSize = std::size(Rows);

    static bool contains(std::uint64_t n) { return index_of(n) != kSize; }

    // A new reference to the executor of the cell of length n (built on
    // first use), or nothing when n has no cell.
    static std::optional<ExecutorHandle<T>> lookup(std::uint64_t n) {
        const std::size_t i = index_of(n);
        if (i == kSize) return std::nullopt;
        return cells()[i]();
    }

private:
    static constexpr std::size_t index_of(std::uint64_t n) {
        for (std::size_t i = 0; i < kSize; ++i)
            if (Rows[i].length == n) return i;
        return kSize;
    }

    // The one place where a cell chooses between the vectorised twin and
    // the portable executor.
    template <std::size_t I>
    static const ExecutorHandle<T>& cell() {
        static const ExecutorHandle<T> handle =
            Rows[I].avx != nullptr && cpu_has_avx2_fma() ? Rows[I].avx() : Rows[I].portable();
        return handle;
    }

    using CellFn = const ExecutorHandle<T>& (*)();

    static constexpr std::array<CellFn, kSize> cells() {
        return []<std::size_t... I>(std::index_sequence<I...>) {
            return std::array<CellFn, kSize>{&cell<I>...};
        }(std::make_index_sequence<kSize>{});
    }
};

}  // namespace kelto
