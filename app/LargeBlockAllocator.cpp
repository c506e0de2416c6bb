#include "app/LargeBlockAllocator.h"

#include <array>
#include <cstdint>
#include <mutex>

// Under the address sanitizer every block comes from the heap, where overruns are caught.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVANE_SANITIZED_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MORVANE_SANITIZED_HEAP 1
#endif

#if defined(__linux__) && !defined(MORVANE_SANITIZED_HEAP)
#include <sys/mman.h>
#define MORVANE_MAPPED_BLOCKS 1
#else
#define MORVANE_MAPPED_BLOCKS 0
#endif

namespace large_blocks {

#if MORVANE_MAPPED_BLOCKS
namespace {

constexpr std::size_t kSpan = std::size_t{2} << 20;

constexpr std::size_t WholeSpans(std::size_t bytes) { return (bytes + kSpan - 1) / kSpan * kSpan; }

// Maps whole 2 MB spans at a 2 MB boundary: one span more is mapped, and what lies outside the
// aligned span is unmapped again.
void* MapAligned(std::size_t span) {
    const std::size_t mapped = span + kSpan;
    void* start = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return nullptr;
    const auto first = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t aligned = (first + kSpan - 1) / kSpan * kSpan;
    if (aligned > first)
        ::munmap(start, aligned - first);
    const std::uintptr_t end = first + mapped;
    if (end > aligned + span)
        ::munmap(reinterpret_cast<void*>(aligned + span), end - (aligned + span));
    return reinterpret_cast<void*>(aligned);
}

// Blocks given back, oldest first, each a whole number of 2 MB spans at a 2 MB boundary.
class KeptBlocks {
public:
    // A kept block of at least `span` bytes, cut down to it; null when none is that large.
    void* Take(std::size_t span) {
        const std::lock_guard lock(m_mutex);
        std::size_t best = m_count;
        for (std::size_t i = 0; i < m_count; ++i)
            if (m_blocks[i].span >= span && (best == m_count || m_blocks[i].span < m_blocks[best].span))
                best = i;
        if (best == m_count)
            return nullptr;
        const Block block = m_blocks[best];
        Remove(best);
        if (block.span > span)
            ::munmap(static_cast<char*>(block.start) + span, block.span - span);
        return block.start;
    }

    // Keeps the block, unmapping the oldest ones while the bound would be passed.
    void Keep(void* start, std::size_t span) noexcept {
        if (span > kKeptBytes) {
            ::munmap(start, span);
            return;
        }
        const std::lock_guard lock(m_mutex);
        while (m_count > 0 && (m_count == m_blocks.size() || m_bytes + span > kKeptBytes)) {
            ::munmap(m_blocks[0].start, m_blocks[0].span);
            Remove(0);
        }
        m_blocks[m_count++] = Block{start, span};
        m_bytes += span;
    }

    std::size_t Bytes() noexcept {
        const std::lock_guard lock(m_mutex);
        return m_bytes;
    }

private:
    struct Block {
        void* start = nullptr;
        std::size_t span = 0;
    };

    void Remove(std::size_t i) {
        m_bytes -= m_blocks[i].span;
        for (std::size_t j = i + 1; j < m_count; ++j)
            m_blocks[j - 1] = m_blocks[j];
        --m_count;
    }

    std::mutex m_mutex;
    std::array<Block, 16> m_blocks{};
    std::size_t m_count = 0;
    std::size_t m_bytes = 0;
};

// Never destroyed: blocks are given back until the process ends, static destructors included.
KeptBlocks& Kept() {
    static auto* kept = new KeptBlocks;
    return *kept;
}

} // namespace
#endif

void* Allocate(std::size_t bytes) {
#if MORVANE_MAPPED_BLOCKS
    if (bytes >= kLargeBlockBytes) {
        const std::size_t span = WholeSpans(bytes);
        if (void* kept = Kept().Take(span))
            return kept;
        void* block = MapAligned(span);
        if (block == nullptr)
            throw std::bad_alloc();
        return block;
    }
#endif
    return ::operator new(bytes);
}

void Release(void* block, [[maybe_unused]] std::size_t bytes) noexcept {
    if (block == nullptr)
        return;
#if MORVANE_MAPPED_BLOCKS
    if (bytes >= kLargeBlockBytes) {
        Kept().Keep(block, WholeSpans(bytes));
        return;
    }
#endif
    ::operator delete(block);
}

bool KeepsBlocks() noexcept { return MORVANE_MAPPED_BLOCKS != 0; }

std::size_t KeptBytes() noexcept {
#if MORVANE_MAPPED_BLOCKS
    return Kept().Bytes();
#else
    return 0;
#endif
}

} // namespace large_blocks
