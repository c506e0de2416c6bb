// The cells a raking weighs in place of the interviews: interviews answering every question alike
// and starting with the same weight share one, numbered in the order of their first interview;
// the cells' weights go back to every interview; and no cells are made where they would not hold
// the interviews alike or would not pay.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MatriceCodes.h"
#include "app/VecteurDouble.h"
#include "recodes/RakingCells.h"

namespace {

using Codes = std::vector<std::int16_t>;

RakingCells::Question OneAnswer(const Codes& codes, int modalities) { return {codes.data(), 1, modalities}; }

// Eight interviews: A answers 0,0,0,0,0,1,1,1 and B 0,1,0,1,0,1,0,1 (as the raking tests' fixture).
const Codes kA = {0, 0, 0, 0, 0, 1, 1, 1};
const Codes kB = {0, 1, 0, 1, 0, 1, 0, 1};

TEST(RakingCells, InterviewsAnsweringAlikeShareACellNumberedByItsFirstInterview) {
    RakingCells cells;
    ASSERT_TRUE(cells.Make({OneAnswer(kA, 2), OneAnswer(kB, 2)}, {}, 8));
    // Cells by hand: (0,0) interviews 1, 3, 5; (0,1) 2, 4; (1,1) 6, 8; (1,0) 7.
    ASSERT_EQ(cells.CellCount(), 4);
    EXPECT_EQ(cells.Counts(), (std::vector<double>{3, 2, 2, 1}));
    EXPECT_EQ(cells.Codes(0), (Codes{0, 0, 1, 1}));
    EXPECT_EQ(cells.Codes(1), (Codes{0, 1, 1, 0}));
    EXPECT_TRUE(cells.Starts().empty());
    std::vector<double> weights(8, -1.0);
    cells.Carry(std::vector<double>{0.5, 1.5, 2.5, 3.5}, weights);
    EXPECT_EQ(weights, (std::vector<double>{0.5, 1.5, 0.5, 1.5, 0.5, 2.5, 3.5, 2.5}));
}

TEST(RakingCells, StartingWeightsSplitTheCellsOfTheirInterviews) {
    // Starting weights 1, 1, 2, 2, 1, missing, 2, 2: the cells by hand (A, start): (0, 1)
    // interviews 1, 2, 5; (0, 2) 3, 4; (1, missing) 6; (1, 2) 7, 8.
    const std::vector<double> starts = {1, 1, 2, 2, 1, CVecteurDouble::kNoAnswer, 2, 2};
    RakingCells cells;
    ASSERT_TRUE(cells.Make({OneAnswer(kA, 2)}, starts, 8));
    ASSERT_EQ(cells.CellCount(), 4);
    EXPECT_EQ(cells.Counts(), (std::vector<double>{3, 2, 1, 2}));
    EXPECT_EQ(cells.Starts(), (std::vector<double>{1, 2, CVecteurDouble::kNoAnswer, 2}));
    EXPECT_EQ(cells.Codes(0), (Codes{0, 0, 1, 1}));
}

TEST(RakingCells, TheFirstAnswerOfEachInterviewMakesItsCell) {
    // Two answer positions an interview, as a matrix keeps them: the second is not the scheme's.
    const Codes rows = {1, 0, 1, CMatriceCodes::kEmptyCell, 0, 1};
    RakingCells cells;
    ASSERT_TRUE(cells.Make({{rows.data(), 2, 2}}, {}, 3));
    EXPECT_EQ(cells.Counts(), (std::vector<double>{2, 1}));
    EXPECT_EQ(cells.Codes(0), (Codes{1, 0}));
}

TEST(RakingCells, NoCellsWhereTheyWouldNotHoldAlikeInterviewsOrWouldNotPay) {
    const Codes empty = {0, CMatriceCodes::kEmptyCell, 1, 0, 0, 1, 1, 1};
    const Codes beyond = {0, 2, 1, 0, 0, 1, 1, 1};
    const std::vector<double> distinct = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        std::string name;
        std::vector<RakingCells::Question> questions;
        std::vector<double> starts;
        std::int32_t interviews;
    };
    const std::vector<Case> cases = {
        {"an empty cell", {OneAnswer(empty, 2)}, {}, 8},
        {"a code beyond the question's modalities", {OneAnswer(kA, 2), OneAnswer(beyond, 2)}, {}, 8},
        {"starting weights of more cells than half the interviews", {OneAnswer(kA, 2)}, distinct, 8},
        {"starting weights not one an interview", {OneAnswer(kA, 2)}, {1, 1, 1}, 8},
    };
    for (const Case& c : cases) {
        RakingCells cells;
        EXPECT_FALSE(cells.Make(c.questions, c.starts, c.interviews)) << c.name;
        EXPECT_EQ(cells.CellCount(), 0) << c.name;
    }
}

} // namespace
