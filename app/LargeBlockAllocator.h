#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

// Memory for the per-interview vectors and answer matrices (megabytes each on a large survey).
// A block of at least kLargeBlockBytes is mapped on its own, sized to whole 2 MB spans at a 2 MB
// boundary (where the system gives large pages to every mapping, it can use them); smaller blocks
// come from the ordinary heap. The blocks are handed out uninitialised, as std::allocator's.
//
// The blocks are not advised into large pages: on a virtual machine whose host takes back the
// memory its guest leaves free, a fresh large page took 30 to 38 ms to fault in, in about half
// of the processes (a table of a million interviews then took 0.2 s instead of 0.03), against
// 0.5 to 1 ms per 2 MB in small pages, every time. Small pages cost some speed where blocks are
// walked again and again (reading back the lexical caches of 100,000 open answers: 6.6 ms instead
// of 5.8), far less than the large pages' worst case.
//
// Every fresh page still costs the system a page fault and zeroing, and every table takes and
// gives back blocks of the same few sizes: a block given back is kept, already in memory, for the
// next block of its size or smaller (cut down to it). What is kept is bounded by kKeptBytes, the
// oldest block unmapped first, so that a session's memory does not grow with what it gave back.
namespace large_blocks {

inline constexpr std::size_t kLargeBlockBytes = std::size_t{1} << 20;
inline constexpr std::size_t kKeptBytes = std::size_t{64} << 20;

// A block of `bytes` bytes; throws std::bad_alloc when the system has no room.
void* Allocate(std::size_t bytes);
// Gives back a block that Allocate returned for the same byte count.
void Release(void* block, std::size_t bytes) noexcept;

// Whether blocks given back are kept for reuse (not under the address sanitizer, whose heap
// catches overruns), and the bytes kept now.
bool KeepsBlocks() noexcept;
std::size_t KeptBytes() noexcept;

} // namespace large_blocks

template <class T> class LargeBlockAllocator {
public:
    using value_type = T;
    using is_always_equal = std::true_type;

    LargeBlockAllocator() = default;
    template <class U> LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(large_blocks::Allocate(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept { large_blocks::Release(block, n * sizeof(T)); }

    template <class U> bool operator==(const LargeBlockAllocator<U>&) const noexcept { return true; }
};
