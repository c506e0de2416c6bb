#pragma once

#include <cstddef>
#include <cstdint>

// How far ahead of the units a count is adding it asks for their answers and weights: far enough
// that they arrive from memory by the time they are counted. The processor's own prefetching left
// the counts waiting on memory for up to a third of their time.
inline constexpr std::size_t kUnitsAheadOfACount = 1024;

// Asks the processor for the memory `elementsAhead` elements past `from`, into its cache. The
// address is made as a number: it may lie past the end of the array, where a prefetch is harmless
// but a pointer may not point.
template <class T> inline void AskFromMemory(const T* from, std::size_t elementsAhead) {
    __builtin_prefetch(
        reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(from) + elementsAhead * sizeof(T)), 0, 3);
}
