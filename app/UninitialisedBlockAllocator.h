#pragma once

#include "app/LargeBlockAllocator.h"

#include <new>
#include <utility>

// The blocks of LargeBlockAllocator, whose elements a container sized without a value leaves
// uninitialised: for the containers that overwrite every element they are sized for (an inverted
// file read in place), so that a large block is not written twice, and its fresh pages are first
// touched by the threads that read into them. Every size asked with a value sets that value.
template <class T> struct UninitialisedBlockAllocator : LargeBlockAllocator<T> {
    template <class U> struct rebind {
        using other = UninitialisedBlockAllocator<U>;
    };
    UninitialisedBlockAllocator() = default;
    template <class U> UninitialisedBlockAllocator(const UninitialisedBlockAllocator<U>&) noexcept {}
    template <class U> void construct(U* place) noexcept { ::new (static_cast<void*>(place)) U; }
    template <class U, class... Args> void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};
