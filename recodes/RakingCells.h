#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "app/UninitialisedBlockAllocator.h"

// The cells of a raking: interviews that answer every question of the scheme alike and start
// with the same weight keep sharing their weight at every step of the raking, so the raking can
// weigh one cell per combination of answers and starting weight, each counting its interviews,
// instead of every interview at every step. Making the cells is one pass over the interviews,
// carrying the cells' weights back to the interviews another: what the raking costs beside them
// no longer depends on the number of interviews.
//
// The cells are numbered in the order of their first interview, so that the raking's sums over
// them are taken in the same order whatever the number of threads.
class RakingCells {
public:
    // A question of the scheme: its answers as the cells of an answer matrix (the code of
    // interview i at codes[i × stride]) and its number of modalities.
    struct Question {
        const std::int16_t* codes = nullptr;
        std::size_t stride = 1;
        int modalities = 0;
    };

    // Starting weights that take more values than this are left to the interviews' own raking.
    static constexpr int kMostStarts = 4096;

    // Makes the cells of `interviews` interviews from the questions' answers and, when given (one
    // per interview), their starting weights. False when the cells would not pay or cannot be
    // made: a code that a question does not have, more combinations of answers than can be
    // counted, or starting weights of so many values that the cells would be more than half the
    // interviews. The answers are read during the call only.
    bool Make(const std::vector<Question>& questions, std::span<const double> starts, std::int32_t interviews);

    std::int32_t CellCount() const { return static_cast<std::int32_t>(m_counts.size()); }
    // The number of interviews of each cell.
    const std::vector<double>& Counts() const { return m_counts; }
    // The starting weight of each cell's interviews (empty without starting weights).
    const std::vector<double>& Starts() const { return m_starts; }
    // The answer of each cell to question q of Make.
    const std::vector<std::int16_t>& Codes(std::size_t q) const { return m_codes[q]; }

    // Each interview's weight from its cell's, on the worker pool.
    void Carry(std::span<const double> cellWeights, std::span<double> interviewWeights) const;

private:
    bool Number(const std::vector<Question>& questions, std::span<const double> starts, std::int32_t interviews);

    // By interview; every one written by Make, so sized without a value.
    std::vector<std::uint32_t, UninitialisedBlockAllocator<std::uint32_t>> m_cellOf;
    std::vector<double> m_counts;
    std::vector<double> m_starts;
    std::vector<std::int32_t> m_first; // the first interview of each cell
    std::vector<std::vector<std::int16_t>> m_codes;
};
