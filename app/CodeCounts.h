#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// How many cells hold each code 0 .. codeCount - 1; other cells (empty, not asked, out of range)
// count nowhere. The cells are shared among the worker pool's threads, and each thread's share is
// counted into four sets of counters in turn, so that a run of one code does not wait on its own
// additions: a question of a million interviews is counted in about a millisecond of one core.
// The counts are whole numbers, the same whatever the threads.
std::vector<std::int64_t> CountCodes(std::span<const std::int16_t> cells, std::size_t codeCount);
