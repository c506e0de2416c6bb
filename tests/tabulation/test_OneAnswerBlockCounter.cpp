// The flat count of a one-answer question by blocks of sixteen units, compared on a large
// synthetic chunk with arbitrary weights with the plain count, which adds every unit to the lane of
// its position (unit mod 4) as it goes: the weighted counts, the respondents and the sums the same
// to the last bit, the unweighted counts exactly. Answers empty, out of the question, not kept and
// of weight 0 are mixed in.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/MatriceCodes.h"
#include "tabulation/LaneSums.h"
#include "tabulation/MoteurTableau.h"
#include "tabulation/OneAnswerBlockCounter.h"

namespace {

constexpr std::uint16_t X = CMoteurTableau::kNotKept;
constexpr std::int16_t kEmpty = CMatriceCodes::kEmptyCell;

struct Counts {
    std::vector<double> counters; // weighted by modality, then the unweighted counts
    double respondents = 0.0;
    double sums = 0.0;
};

// What a count keeps lane by lane, and how it adds one unit on its lane: when the answer is kept,
// the weight to the answer's count and to the respondents, and one to its unweighted count when
// the weight is not 0; the weight to the sums whatever the answer.
struct Tally {
    Tally(const std::vector<std::uint16_t>& keptMap, std::size_t modalities)
        : map(keptMap), n(modalities), lanes(2 * modalities) {}

    void Add(std::int16_t answer, double weight, std::size_t lane) {
        const auto code = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(answer));
        if (code < n && code < map.size() && map[code] != X) {
            lanes.Counters(lane)[code] += weight;
            lanes.Counters(lane)[n + code] += weight != 0.0 ? 1.0 : 0.0;
            respondents[lane] += weight;
        }
        sums[lane] += weight;
    }
    Counts Merged() const { return {lanes.Merged(), LaneSums::Merge(respondents), LaneSums::Merge(sums)}; }

    const std::vector<std::uint16_t>& map;
    std::size_t n;
    LaneSums lanes;
    LaneSums::Running respondents{};
    LaneSums::Running sums{};
};

// Unit by unit, lane by lane, as the first count of every table did.
Counts PlainCount(const std::vector<std::uint16_t>& map, std::size_t n, const std::vector<std::int16_t>& codes,
                  const std::vector<double>& weights) {
    Tally tally(map, n);
    for (std::size_t unit = 0; unit < codes.size(); ++unit)
        tally.Add(codes[unit], weights[unit], unit % LaneSums::kLanes);
    return tally.Merged();
}

// By blocks, the units past the last whole block unit by unit, as CompterModalites does.
Counts BlockCount(const OneAnswerBlockCounter& counter, const std::vector<std::uint16_t>& map, std::size_t n,
                  const std::vector<std::int16_t>& codes, const std::vector<double>& weights) {
    Tally tally(map, n);
    const int units = static_cast<int>(codes.size());
    const int counted =
        counter.Count(codes.data(), weights.data(), units, tally.lanes, tally.respondents, tally.sums);
    const int blocks = units / OneAnswerBlockCounter::kBlockUnits;
    EXPECT_EQ(counted, counter.Applies() ? blocks * OneAnswerBlockCounter::kBlockUnits : 0);
    LaneSums::ForEachUnit(counted, units, [&](int unit, auto lane) {
        const auto at = static_cast<std::size_t>(unit);
        tally.Add(codes[at], weights[at], lane);
    });
    return tally.Merged();
}

TEST(OneAnswerBlockCounter, AgreesWithThePlainCountToTheLastBit) {
    // Kept modalities that follow each other (many of them too), a few apart, and a map shorter
    // than the question.
    struct Case {
        const char* what;
        std::vector<std::uint16_t> map;
        std::size_t n;
    };
    std::vector<std::uint16_t> forty(40);
    for (std::size_t k = 0; k < forty.size(); ++k)
        forty[k] = static_cast<std::uint16_t>(k);
    // Eight modalities kept of two thousand, scattered: too many counters for the blocks.
    std::vector<std::uint16_t> eightOfMany(2000, X);
    for (std::size_t k = 3; k < eightOfMany.size(); k += 250)
        eightOfMany[k] = static_cast<std::uint16_t>(k);
    const std::vector<Case> cases = {
        {"every modality", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10},
        {"the real answers", {0, 1, 2, 3, 4, 5, 6, 7, 8, X}, 10},
        {"some left out", {X, 1, X, 3, 4, X, 6, X, X, 9}, 10},
        {"one modality", {X, X, 2, X}, 4},
        {"eight kept of two thousand", eightOfMany, 2000},
        {"forty modalities", forty, 40},
        {"a map shorter than the question", {0, 1, 2}, 6},
    };
    std::mt19937_64 random(23);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OneAnswerBlockCounter counter(c.map, c.n);
        // A chunk's worth of units and a few more, not a whole number of blocks.
        const std::size_t units = 65'536 + 21;
        std::uniform_int_distribution<int> answer(-7, static_cast<int>(c.n) + 2);
        std::uniform_real_distribution<double> weight(0.05, 7.0);
        std::vector<std::int16_t> codes(units);
        std::vector<double> weights(units);
        for (std::size_t unit = 0; unit < units; ++unit) {
            // Mostly answers of the question, most often the first, and now and then an empty cell,
            // an answer out of the question or a weight of 0, so that most blocks hold none.
            const int draw = answer(random);
            const bool odd = unit % 97 == 5;
            codes[unit] = static_cast<std::int16_t>(odd ? draw : (draw < 0 ? 0 : draw % static_cast<int>(c.n)));
            if (unit % 89 == 7)
                codes[unit] = kEmpty;
            weights[unit] = unit % 83 == 11 ? 0.0 : weight(random);
            // A weight of -0 weighs nothing and is not counted, as a weight of 0.
            if (unit % 331 == 17)
                weights[unit] = -0.0;
        }
        const Counts plain = PlainCount(c.map, c.n, codes, weights);
        const Counts blocks = BlockCount(counter, c.map, c.n, codes, weights);
        EXPECT_EQ(blocks.counters, plain.counters);
        EXPECT_EQ(blocks.respondents, plain.respondents);
        EXPECT_EQ(blocks.sums, plain.sums);
        EXPECT_GT(plain.respondents, 0.0);
    }
}

} // namespace
