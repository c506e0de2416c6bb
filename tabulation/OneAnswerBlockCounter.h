#pragma once

#include "tabulation/LaneSums.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The flat counts of a one-answer question taken sixteen units at a time, into the lanes of
// LaneSums and in their order: lane l adds the units l, l + 4, l + 8, ... of a chunk one after the
// other, and a unit that does not answer a modality adds nothing to it. The sums are those of the
// unit-by-unit count to the last bit, and the count of a chunk goes on unit by unit where this one
// stops.
//
// Each unit adds its weight, and one to the units of non-zero weight, to its answer's pair of
// counters in its lane by one addition of two doubles, whatever the number of modalities, without
// testing its answer when the block's answers all have a counter; the respondents and the sums
// are taken with the processor's vector instructions (AVX2, where it has them). A masked add of every unit into a register per modality instead cost instructions per
// modality and unit, and a question of more than eight modalities a second pass over the chunk.
class OneAnswerBlockCounter {
public:
    // The modalities counted: those of the map (as CompterModalites takes it) below
    // `modalityCount`. Counters are laid out as CompterModalites': the weighted count of modality
    // k at k, the number of units of non-zero weight that answer it at modalityCount + k.
    OneAnswerBlockCounter(const std::vector<std::uint16_t>& map, std::size_t modalityCount);

    // Whether Count counts anything on this processor for these modalities: kept modalities that
    // follow each other, or a few, of a question of not too many.
    bool Applies() const { return m_applies; }

    // Counts the first units of a chunk of `units`, whose codes and weights start at the chunk's
    // first unit, adding to the chunk's lanes and running sums (respondents: the units of a kept
    // answer; sums: every unit). Answers how many units it counted: a multiple of sixteen, 0 when
    // it does not apply.
    int Count(const std::int16_t* codes, const double* weights, int units, LaneSums& lanes,
              LaneSums::Running& respondents, LaneSums::Running& sums) const;

    static constexpr int kBlockUnits = 16;

private:
    std::vector<std::int16_t> m_kept;
    std::size_t m_modalityCount;
    bool m_contiguous = false;
    bool m_applies = false;
};
