#include "app/CodeCounts.h"

#include "app/WorkerPool.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace {

// Cells a task counts: large enough that handing a piece out costs little beside counting it.
constexpr std::size_t kPieceCells = std::size_t{1} << 17;
constexpr std::size_t kSets = 4;

// Counts the cells of one piece into `sets` (kSets sets of codeCount counters, side by side).
// A piece holds at most kPieceCells cells: its 32-bit counters cannot overflow.
void CountPiece(std::span<const std::int16_t> cells, std::size_t codeCount, std::vector<std::uint32_t>& sets) {
    sets.assign(kSets * codeCount, 0);
    // A negative code becomes a large unsigned one: one comparison keeps the codes in range.
    const auto inRange = [codeCount](std::int16_t code) {
        return static_cast<std::size_t>(static_cast<std::uint16_t>(code)) < codeCount;
    };
    std::size_t cell = 0;
    for (; cell + kSets <= cells.size(); cell += kSets)
        for (std::size_t set = 0; set < kSets; ++set) {
            const std::int16_t code = cells[cell + set];
            if (inRange(code))
                ++sets[set * codeCount + static_cast<std::uint16_t>(code)];
        }
    for (; cell < cells.size(); ++cell)
        if (inRange(cells[cell]))
            ++sets[static_cast<std::uint16_t>(cells[cell])];
}

} // namespace

std::vector<std::int64_t> CountCodes(std::span<const std::int16_t> cells, std::size_t codeCount) {
    std::vector<std::int64_t> counts(codeCount, 0);
    if (codeCount == 0 || cells.empty())
        return counts;
    std::mutex countsLock;
    WorkerPool::Shared().RunOverPieces(cells.size(), kPieceCells, [&](std::size_t first, std::size_t last) {
        thread_local std::vector<std::uint32_t> sets;
        CountPiece(cells.subspan(first, last - first), codeCount, sets);
        const std::lock_guard<std::mutex> hold(countsLock);
        for (std::size_t set = 0; set < kSets; ++set)
            for (std::size_t code = 0; code < codeCount; ++code)
                counts[code] += sets[set * codeCount + code];
    });
    return counts;
}
