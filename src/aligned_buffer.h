// Owned, 32-byte-aligned, zero-filled array of trivially copyable values.
// Allocation failures and byte-size overflow are reported, never thrown, so
// that every caller can turn them into `OutOfMemory`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

#include "error.h"

namespace kelto {

inline constexpr std::size_t kBufferAlignment = 32;

template <class T>
class AlignedBuffer {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    AlignedBuffer() = default;
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    AlignedBuffer(AlignedBuffer&& o) noexcept : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)) {}
    AlignedBuffer& operator=(AlignedBuffer&& o) noexcept {
        if (this != &o) {
            release();
            data_ = std::exchange(o.data_, nullptr);
            size_ = std::exchange(o.size_, 0);
        }
        return *this;
    }
    ~AlignedBuffer() { release(); }

    // A zero-filled buffer of `count` elements, or `OutOfMemory(count)`.
    static DctResult<AlignedBuffer> zeroed(std::uint64_t count) {
        AlignedBuffer b;
        if (count == 0) return b;
        // Aligned operator new rounds the size up to the alignment, which wraps
        // near SIZE_MAX: no object may exceed PTRDIFF_MAX bytes anyway.
        if (count > static_cast<std::uint64_t>(PTRDIFF_MAX) / sizeof(T))
            return std::unexpected(DctError::out_of_memory(count));
        const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(T);
        void* p = ::operator new(bytes, std::align_val_t{kBufferAlignment}, std::nothrow);
        if (p == nullptr) return std::unexpected(DctError::out_of_memory(count));
        std::memset(p, 0, bytes);
        b.data_ = static_cast<T*>(p);
        b.size_ = static_cast<std::size_t>(count);
        return b;
    }

    // For state tables built at plan time, where the Parts make allocation
    // failure an internal stop rather than an error value.
    static AlignedBuffer zeroed_or_throw(std::uint64_t count) {
        auto r = zeroed(count);
        if (!r) throw std::bad_alloc();
        return std::move(*r);
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    std::span<T> span() { return {data_, size_}; }
    std::span<const T> span() const { return {data_, size_}; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

private:
    void release() {
        if (data_ != nullptr) ::operator delete(data_, std::align_val_t{kBufferAlignment});
        data_ = nullptr;
        size_ = 0;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace kelto
