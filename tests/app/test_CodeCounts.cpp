// The counts of each modality's code in a question's cells, against a plain count of the same
// cells: codes out of range (empty, not asked, past the last modality) count nowhere, whatever the
// number of cells and however they fall into the pool's pieces and counter sets.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CodeCounts.h"

namespace {

std::vector<std::int64_t> PlainCounts(const std::vector<std::int16_t>& cells, std::size_t codeCount) {
    std::vector<std::int64_t> counts(codeCount, 0);
    for (const std::int16_t code : cells)
        if (code >= 0 && static_cast<std::size_t>(code) < codeCount)
            ++counts[static_cast<std::size_t>(code)];
    return counts;
}

// Cells drawn among -6 .. codeCount + 2: empty (-5), not asked, past the last code included.
std::vector<std::int16_t> DrawnCells(std::size_t size, int codeCount, unsigned seed) {
    std::mt19937 draw(seed);
    std::uniform_int_distribution<int> code(-6, codeCount + 2);
    std::vector<std::int16_t> cells(size);
    for (std::int16_t& cell : cells)
        cell = static_cast<std::int16_t>(code(draw));
    return cells;
}

struct Case {
    std::string name;
    std::size_t cells;
    int codes;
};

TEST(CodeCountsTest, EachCodeIsCountedOnceAndOthersNowhere) {
    // Sizes around the four counter sets and the pool's pieces (131,072 cells), a question of
    // many modalities, and one long run of a single code.
    const std::vector<Case> cases = {
        {"one cell", 1, 3},          {"three cells", 3, 3},      {"five cells", 5, 2},
        {"one piece", 131072, 9},    {"past a piece", 131075, 9}, {"a million", 1000003, 12},
        {"many codes", 300001, 4000}, {"largest code", 70000, 32767},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        const std::vector<std::int16_t> cells = DrawnCells(c.cells, c.codes, seed++);
        EXPECT_EQ(CountCodes(cells, static_cast<std::size_t>(c.codes)),
                  PlainCounts(cells, static_cast<std::size_t>(c.codes)))
            << c.name;
    }
    const std::vector<std::int16_t> run(500000, 2);
    EXPECT_EQ(CountCodes(run, 3), (std::vector<std::int64_t>{0, 0, 500000}));
}

TEST(CodeCountsTest, NoCellsOrNoCodesCountNothing) {
    EXPECT_EQ(CountCodes({}, 3), (std::vector<std::int64_t>{0, 0, 0}));
    const std::vector<std::int16_t> cells = {0, 1, -5};
    EXPECT_TRUE(CountCodes(cells, 0).empty());
    const std::vector<std::int16_t> outside = {-1, -5, -32768, 3, 32767};
    EXPECT_EQ(CountCodes(outside, 3), (std::vector<std::int64_t>{0, 0, 0}));
}

} // namespace
