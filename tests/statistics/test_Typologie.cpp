#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "app/ProgressScope.h"
#include "app/StringTable.h"
#include "statistics/CentresMobilesNumerique.h"
#include "statistics/CentresMobilesQualitatif.h"
#include "statistics/DescriptionGroupes.h"
#include "statistics/StartDrawGenerator.h"
#include "support/RecordingUserInterface.h"
#include "tabulation/FonctionsStatistiques.h"

namespace {

// The 12 rows x 3 numeric questions of the k-means reference (../shared/data/wave-3-references.md).
const double kReference[12][3] = {
    {1.0, 2.0, 0.5}, {1.2, 1.8, 0.7}, {0.8, 2.3, 0.4}, {1.1, 2.1, 0.9}, {5.0, 8.0, 3.0}, {5.4, 7.6, 3.3},
    {4.8, 8.3, 2.8}, {5.1, 8.1, 3.1}, {9.0, 1.0, 6.0}, {9.3, 1.4, 6.2}, {8.7, 0.8, 5.7}, {9.1, 1.1, 6.4},
};

std::vector<double> ReferenceRows(const std::vector<int>& order) {
    std::vector<double> table;
    for (int row : order)
        table.insert(table.end(), kReference[row], kReference[row] + 3);
    return table;
}

std::vector<int> Groups(const std::vector<double>& parIndividu) {
    std::vector<int> groups;
    for (std::size_t i = 0; i < parIndividu.size(); i += 2)
        groups.push_back(static_cast<int>(parIndividu[i]));
    return groups;
}

double Share(const std::vector<double>& parGroupe) { return parGroupe.back(); }

// The engine's generator, from x(0) = seed, x(n+1) = (214013 x(n) + 2531011) mod 2^32, each draw
// (x >> 16) & 0x7FFF. Worked by hand:
//   seed 0: x1 = 2531011, 2531011 >> 16 = 38; x2 = 2531011 x 214013 + 2531011 = 541671788154,
//           mod 2^32 = 505908858, >> 16 = 7719; x3 = 3539360597 -> 54006 & 0x7FFF = 21238.
//   seed 1: x1 = 2745024 -> 41; x2 = 587473352323 mod 2^32 = 3357800067 -> 51235 & 0x7FFF = 18467;
//           x3 = 415139642 -> 6334.
TEST(StartDrawGenerator, FirstDrawsOfSeedsZeroAndOne) {
    const struct {
        unsigned seed;
        int draws[3];
    } cases[] = {{0, {38, 7719, 21238}}, {1, {41, 18467, 6334}}};
    for (const auto& c : cases) {
        StartDrawGenerator generator(c.seed);
        for (int expected : c.draws)
            EXPECT_EQ(generator.Next(), expected) << "seed " << c.seed;
    }
    // The index trunc(r x n / 32767) of a pool: seed 1 over a pool of 12, then 11, then 10:
    // 41 x 12 / 32767 = 0.015 -> 0; 18467 x 11 / 32767 = 6.20 -> 6; 6334 x 10 / 32767 = 1.93 -> 1.
    StartDrawGenerator generator(1);
    EXPECT_EQ(generator.NextIndex(12), 0);
    EXPECT_EQ(generator.NextIndex(11), 6);
    EXPECT_EQ(generator.NextIndex(10), 1);
}

// R: kmeans(Z, centers = Z[start, ], algorithm = "Lloyd"). The rows are reordered so that the
// seed 1 draws the reference's start rows: it takes positions 0, then 6 of the 11 left
// (position 7), then 1 of the 10 left (position 2), as worked out above; the i-th row drawn
// starts group i, as R numbers its groups by the order of the start rows.
TEST(CentresMobiles, NumericGroupsAndShareOfR) {
    const struct {
        int start[3]; // 0-based reference rows
        int groups[12];
        double share; // 100 x betweenss / totss
    } cases[] = {
        {{0, 4, 8}, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}, 99.4078048221},
        {{0, 1, 4}, {1, 2, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3}, 52.9766548008},
    };
    for (const auto& c : cases) {
        std::vector<int> order(12, -1);
        const int drawnPositions[3] = {0, 7, 2};
        for (int s = 0; s < 3; ++s)
            order[static_cast<std::size_t>(drawnPositions[s])] = c.start[s];
        int next = 0;
        for (int& row : order) {
            if (row >= 0)
                continue;
            while (std::find(std::begin(c.start), std::end(c.start), next) != std::end(c.start))
                ++next;
            row = next++;
        }
        const std::vector<double> table = ReferenceRows(order);
        CCentresMobilesNumerique engine(12, 0, 3, 0, table.data());
        std::vector<double> parIndividu;
        std::vector<double> parGroupe;
        ASSERT_TRUE(engine.Executer(3, parIndividu, parGroupe, false, 1));
        const std::vector<int> groups = Groups(parIndividu);
        for (std::size_t p = 0; p < 12; ++p)
            EXPECT_EQ(groups[p], c.groups[order[p]]) << "reference row " << order[p] + 1;
        EXPECT_NEAR(Share(parGroupe), c.share, 1e-9);
    }
}

// A small disjunctive table worked by hand. Column masses over the active rows c = (2, 2, 3, 1),
// N = 8, every row mass 2. Seed 1 over 4 rows draws rows 0 and 2 (41 x 4 / 32767 -> 0, then
// 18467 x 3 / 32767 = 1.69 -> 1 of rows 1..3). Row 3 (0 1 1 0) is at chi-square distance
// 0.25/2 + 0.25/2 = 0.25 from row 0 and 0.25/3 + 0.25 = 1/3 from row 2: group 1. The centre of
// group 1 is then (2, 1, 3, 0) / 6; rows 0 and 1 are at 1/36 of it, row 3 at 1/9, row 2 stays
// alone; no row moves. Total inertia: rows 0, 1, 3 at 1/12 of the margin profile, row 2 at
// 1/4: 0.5 (the chi-square distance enters as it is). The illustrative row (1 0 0 1) is at
// 0.25 from group 2 and 13/36 from group 1; it counts in the sizes but in no inertia, and in
// no column mass.
TEST(CentresMobiles, QualitativeResultsIllustrativeRowsInCountsNotInInertia) {
    const std::vector<std::uint8_t> table = {
        1, 0, 1, 0, //
        1, 0, 1, 0, //
        0, 1, 0, 1, //
        0, 1, 1, 0, //
        1, 0, 0, 1, // illustrative
    };
    CCentresMobilesQualitatif engine(4, 1, 4, 0, table.data());
    std::vector<double> parIndividu;
    std::vector<double> parGroupe;
    ASSERT_TRUE(engine.Executer(2, parIndividu, parGroupe, false, 1));
    const double individus[5][2] = {{1, 1000.0 / 36}, {1, 1000.0 / 36}, {2, 0}, {1, 1000.0 / 9}, {2, 250}};
    ASSERT_EQ(parIndividu.size(), 10u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(parIndividu[static_cast<std::size_t>(i) * 2], individus[i][0]) << i;
        EXPECT_NEAR(parIndividu[static_cast<std::size_t>(i) * 2 + 1], individus[i][1], 1e-9) << i;
    }
    const double groupes[3][4] = {{3, 60, 1000.0 / 6, kValeurManquante},
                                  {2, 40, 0, kValeurManquante},
                                  {5, 100, 500, (0.5 - 1.0 / 6) / 0.5 * 100}};
    ASSERT_EQ(parGroupe.size(), 12u);
    for (int g = 0; g < 3; ++g)
        for (int v = 0; v < 4; ++v)
            EXPECT_NEAR(parGroupe[static_cast<std::size_t>(g) * 4 + static_cast<std::size_t>(v)], groupes[g][v], 1e-9)
                << g << "," << v;
}

// A numeric illustrative row far from all the others changes neither the standardisation nor
// any inertia: the figures of the active rows are those of the run without it.
TEST(CentresMobiles, NumericIllustrativeRowsInNoInertia) {
    const std::vector<int> order = {0, 1, 8, 2, 3, 5, 6, 4, 7, 9, 10, 11};
    std::vector<double> table = ReferenceRows(order);
    CCentresMobilesNumerique alone(12, 0, 3, 0, table.data());
    std::vector<double> parIndividu;
    std::vector<double> parGroupe;
    ASSERT_TRUE(alone.Executer(3, parIndividu, parGroupe, false, 1));
    table.insert(table.end(), {100.0, -50.0, 30.0});
    CCentresMobilesNumerique withExtra(12, 1, 3, 0, table.data());
    std::vector<double> parIndividu2;
    std::vector<double> parGroupe2;
    ASSERT_TRUE(withExtra.Executer(3, parIndividu2, parGroupe2, false, 1));
    ASSERT_EQ(parIndividu2.size(), 26u);
    EXPECT_TRUE(std::equal(parIndividu.begin(), parIndividu.end(), parIndividu2.begin()));
    const int extraGroup = static_cast<int>(parIndividu2[24]);
    for (int g = 0; g < 3; ++g) {
        const std::size_t at = static_cast<std::size_t>(g) * 4;
        EXPECT_EQ(parGroupe2[at], parGroupe[at] + (g + 1 == extraGroup ? 1 : 0)) << g;
        EXPECT_NEAR(parGroupe2[at + 1], parGroupe2[at] / 13 * 100, 1e-12) << g;
        EXPECT_EQ(parGroupe2[at + 2], parGroupe[at + 2]) << g;
    }
    EXPECT_EQ(parGroupe2[12], 13.0);
    EXPECT_EQ(parGroupe2[14], parGroupe[14]);
    EXPECT_EQ(parGroupe2[15], parGroupe[15]);
}

// R, for the 12 reference rows standardised with the population deviation and three
// illustrative rows standardised alike: kmeans(Z, centers = Z[c(1, 5, 9), ], algorithm = "Lloyd")
// stops at its second pass, when no row moves (as ours); each illustrative row then goes to its
// nearest centre. Distances x 1000 of rows 1 .. 12 and of the illustrative rows, 1000 x withinss,
// 1000 x totss and 100 x betweenss / totss:
const struct {
    double illustrative[3][3];
    int groups[15];
    double distances[15];
    double within[3];
    double total;
    double share;
} kReferenceWithIllustrativeRows = {
    {{3, 5, 1.5}, {7, 4, 4.5}, {1, 1, 1}},
    {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 1, 3, 1},
    {58.643220851124, 103.052713848579, 146.490970153494, 125.968986025273, 31.997493129299, 198.291456606236,
     170.537186275782, 40.234936971289, 42.157216681659, 146.277054989921, 214.322520277860, 147.139767845736,
     1200.515580795166, 1336.502003940600, 381.032111444131},
    {51.386678960098, 71.045123385527, 90.758461714820},
    36000.0,
    99.407804822054,
};

// The figures of a run as one number: every bit of both arrays, in order (FNV-1a).
std::uint64_t Digest(const std::vector<double>& parIndividu, const std::vector<double>& parGroupe) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (const std::vector<double>* values : {&parIndividu, &parGroupe})
        for (double value : *values) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ULL;
        }
    return hash;
}

// The numeric typology written plainly from its definition, as a check of the engine: columns
// standardised over the active rows (a constant one left out), Euclidean distances between the
// standardised values, the given start rows alone in their groups; then passes that put each
// active row in its nearest group (the first of equal distances) and move the centres to their
// members' means, until a pass from the second on moves no row or the between-group inertia
// changes by at most a millionth; last, every row, active or illustrative, put in its nearest
// group.
struct PlainRun {
    std::vector<int> groups;         // 1-based, every row
    std::vector<double> distances;   // to the row's centre, x 1000
    std::vector<double> within;      // x 1000, active rows
    double total = 0.0;              // x 1000
    int passes = 0;                  // of the loop
    bool endedOnInertia = false;     // rather than on a pass that moved no row
    int activeRowsMovedAtTheEnd = 0; // by the last assignment
};

PlainRun PlainLloyd(const std::vector<double>& table, int actives, int illustratives, int p,
                    const std::vector<int>& startRows) {
    const int rows = actives + illustratives;
    const int k = static_cast<int>(startRows.size());
    auto at = [p](int i, int j) { return static_cast<std::size_t>(i) * static_cast<std::size_t>(p) + static_cast<std::size_t>(j); };
    std::vector<double> mean(static_cast<std::size_t>(p), 0.0), deviation(static_cast<std::size_t>(p), 0.0);
    for (int j = 0; j < p; ++j) {
        for (int i = 0; i < actives; ++i)
            mean[j] += table[at(i, j)] / actives;
        for (int i = 0; i < actives; ++i)
            deviation[j] += (table[at(i, j)] - mean[j]) * (table[at(i, j)] - mean[j]) / actives;
        deviation[j] = std::sqrt(deviation[j]);
    }
    auto distance = [&](const double* a, const double* b) {
        double sum = 0.0;
        for (int j = 0; j < p; ++j)
            if (deviation[j] > 0)
                sum += std::pow((a[j] - mean[j]) / deviation[j] - (b[j] - mean[j]) / deviation[j], 2);
        return std::sqrt(sum);
    };
    std::vector<double> centres(static_cast<std::size_t>(k) * static_cast<std::size_t>(p));
    std::vector<int> group(static_cast<std::size_t>(rows), -1);
    for (int g = 0; g < k; ++g) {
        std::copy_n(&table[at(startRows[g], 0)], p, &centres[at(g, 0)]);
        group[startRows[g]] = g;
    }
    auto assign = [&](int last) {
        int moved = 0;
        for (int i = 0; i < last; ++i) {
            int nearest = 0;
            for (int g = 1; g < k; ++g)
                if (distance(&table[at(i, 0)], &centres[at(g, 0)]) < distance(&table[at(i, 0)], &centres[at(nearest, 0)]))
                    nearest = g;
            moved += i < actives && group[i] != nearest ? 1 : 0;
            group[i] = nearest;
        }
        return moved;
    };
    PlainRun run;
    double previous = 0.0;
    for (;;) {
        const int moved = assign(actives);
        ++run.passes;
        std::vector<double> members(static_cast<std::size_t>(k), 0.0);
        std::fill(centres.begin(), centres.end(), 0.0);
        for (int i = 0; i < actives; ++i) {
            members[group[i]] += 1;
            for (int j = 0; j < p; ++j)
                centres[at(group[i], j)] += table[at(i, j)];
        }
        double inertia = 0.0;
        for (int g = 0; g < k; ++g) {
            for (int j = 0; j < p; ++j)
                centres[at(g, j)] = members[g] > 0 ? centres[at(g, j)] / members[g] : 0.0;
            inertia += members[g] * std::pow(distance(&centres[at(g, 0)], mean.data()), 2);
        }
        if (run.passes >= 2 && moved == 0)
            break;
        if (run.passes >= 2 && std::fabs(inertia - previous) <= 1e-6 * previous) {
            run.endedOnInertia = true;
            break;
        }
        previous = inertia;
    }
    run.activeRowsMovedAtTheEnd = assign(rows);
    run.within.assign(static_cast<std::size_t>(k), 0.0);
    for (int i = 0; i < rows; ++i) {
        const double d = distance(&table[at(i, 0)], &centres[at(group[i], 0)]);
        run.groups.push_back(group[i] + 1);
        run.distances.push_back(d * 1000);
        if (i < actives) {
            run.within[group[i]] += d * d * 1000;
            run.total += std::pow(distance(&table[at(i, 0)], mean.data()), 2) * 1000;
        }
    }
    return run;
}

// Rows of p values drawn uniformly in [0, 10) by a fixed generator.
std::vector<double> UniformRows(int rows, int p, std::uint32_t seed) {
    std::vector<double> table(static_cast<std::size_t>(rows) * static_cast<std::size_t>(p));
    std::uint32_t x = seed;
    for (double& value : table) {
        x = x * 1664525u + 1013904223u;
        value = (x >> 8) / 16777216.0 * 10.0;
    }
    return table;
}

// The engine against the plain typology above and against its own figures of before a run
// could end without its last pass over the active rows (recorded then: every figure as the digest of
// both arrays, the main ones as they were printed): a run whose loop ends on the change of
// inertia, after which the last assignment still moves an active row, and one whose loop ends on
// a pass that moved no row, both with illustrative rows.
TEST(CentresMobiles, LastAssignmentAsAPlainTypologyAndAsBefore) {
    const struct {
        const char* name;
        std::uint32_t dataSeed;
        int actives;
        int k;
        bool endsOnInertia;
        int iterations;
        double share;
        std::uint64_t digest;
    } cases[] = {
        {"ends on the change of inertia", 29, 3000, 4, true, 10, 75.716629796314479, 0xadc21b7d0bb92b4bULL},
        {"ends on a pass that moves no row", 7, 1000, 4, false, 8, 75.372654912536831, 0xa57fcf6c16723a08ULL},
    };
    for (const auto& c : cases) {
        constexpr int kIllustratives = 3;
        const std::vector<double> table = UniformRows(c.actives + kIllustratives, 2, c.dataSeed);
        CCentresMobilesNumerique engine(c.actives, kIllustratives, 2, 0, table.data());
        std::vector<double> parIndividu, parGroupe;
        ASSERT_TRUE(engine.Executer(c.k, parIndividu, parGroupe, false, 1)) << c.name;
        const PlainRun plain = PlainLloyd(table, c.actives, kIllustratives, 2, engine.GetLignesDepart());
        ASSERT_EQ(plain.endedOnInertia, c.endsOnInertia) << c.name;
        if (c.endsOnInertia) {
            ASSERT_GT(plain.activeRowsMovedAtTheEnd, 0) << c.name;
        }
        EXPECT_EQ(engine.GetIterations(), plain.passes) << c.name;
        EXPECT_EQ(Groups(parIndividu), plain.groups) << c.name;
        for (std::size_t i = 0; i < plain.distances.size(); ++i)
            ASSERT_NEAR(parIndividu[i * 2 + 1], plain.distances[i], 1e-9 * plain.distances[i]) << c.name << " row " << i;
        for (std::size_t g = 0; g < plain.within.size(); ++g)
            EXPECT_NEAR(parGroupe[g * 4 + 2], plain.within[g], 1e-9 * plain.within[g]) << c.name << " group " << g;
        EXPECT_NEAR(parGroupe[parGroupe.size() - 2], plain.total, 1e-9 * plain.total) << c.name;
        EXPECT_EQ(engine.GetIterations(), c.iterations) << c.name;
        EXPECT_EQ(Share(parGroupe), c.share) << c.name;
        EXPECT_EQ(Digest(parIndividu, parGroupe), c.digest) << c.name;
    }
}

// R's typology of the reference rows with three illustrative rows, which ends on a pass that moves
// no row: every figure as R's, and bit for bit as the engine gave it before (digest recorded then).
TEST(CentresMobiles, NumericIllustrativeRowsAsR) {
    const auto& r = kReferenceWithIllustrativeRows;
    // Seed 1 draws positions 0, 7 and 2 (see above): reference rows 1, 5 and 9 start groups 1 to 3.
    const std::vector<int> order = {0, 1, 8, 2, 3, 5, 6, 4, 7, 9, 10, 11};
    std::vector<double> table = ReferenceRows(order);
    for (const auto& row : r.illustrative)
        table.insert(table.end(), row, row + 3);
    CCentresMobilesNumerique engine(12, 3, 3, 0, table.data());
    std::vector<double> parIndividu, parGroupe;
    ASSERT_TRUE(engine.Executer(3, parIndividu, parGroupe, false, 1));
    EXPECT_EQ(engine.GetIterations(), 2);
    ASSERT_EQ(parIndividu.size(), 30u);
    for (std::size_t p = 0; p < 15; ++p) {
        const std::size_t reference = p < 12 ? static_cast<std::size_t>(order[p]) : p;
        EXPECT_EQ(parIndividu[p * 2], r.groups[reference]) << "row " << reference + 1;
        EXPECT_NEAR(parIndividu[p * 2 + 1], r.distances[reference], 1e-9) << "row " << reference + 1;
    }
    for (std::size_t g = 0; g < 3; ++g)
        EXPECT_NEAR(parGroupe[g * 4 + 2], r.within[g], 1e-9) << "group " << g + 1;
    EXPECT_NEAR(parGroupe[14], r.total, 1e-9);
    EXPECT_NEAR(parGroupe[15], r.share, 1e-9);
    EXPECT_EQ(Digest(parIndividu, parGroupe), 0x64205e269ab5fb85ULL);
}

// Which failures end a run, for both providers: more groups than distinct active rows (the
// duplicates are never drawn twice, so the pool runs dry), no active row at all, no group.
TEST(CentresMobiles, TooFewDistinctRowsGiveTheStartMessage) {
    const std::vector<double> numeric = {1, 2, 1, 2, 3, 4, 1, 2};
    const std::vector<std::uint8_t> bytes = {1, 0, 1, 0, 0, 1, 1, 0};
    const struct {
        const char* name;
        int actifs;
        int k;
    } cases[] = {{"4 rows, 2 distinct, 3 groups", 4, 3}, {"no active row", 0, 2}, {"no group", 4, 0}};
    for (const auto& c : cases) {
        std::unique_ptr<CCentresMobiles> engines[] = {
            std::make_unique<CCentresMobilesNumerique>(c.actifs, 0, 2, 0, numeric.data()),
            std::make_unique<CCentresMobilesQualitatif>(c.actifs, 0, 2, 0, bytes.data())};
        for (auto& engine : engines) {
            for (bool stabilite : {false, true}) {
                std::vector<double> parIndividu{1.0};
                std::vector<double> parGroupe{1.0};
                EXPECT_FALSE(engine->Executer(c.k, parIndividu, parGroupe, stabilite, 3)) << c.name;
                EXPECT_EQ(engine->GetErreur(), Message(StringTable::kIndividusDepartImpossibles)) << c.name;
                EXPECT_TRUE(parIndividu.empty() && parGroupe.empty()) << c.name;
            }
        }
    }
}

// Rows 0 and 1 are the same point: whatever the seed, they are never both start centres, so
// the two groups always split them from row 2 (two centres on one point would leave a group
// empty or put all three rows together).
TEST(CentresMobiles, IdenticalRowsAreNeverBothDrawn) {
    const std::vector<double> numeric = {1, 5, 1, 5, 4, 0};
    const std::vector<std::uint8_t> bytes = {1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1};
    std::unique_ptr<CCentresMobiles> engines[] = {
        std::make_unique<CCentresMobilesNumerique>(3, 0, 2, 0, numeric.data()),
        std::make_unique<CCentresMobilesQualitatif>(3, 0, 4, 0, bytes.data())};
    for (auto& engine : engines)
        for (int seed = 0; seed < 40; ++seed) {
            std::vector<double> parIndividu;
            std::vector<double> parGroupe;
            ASSERT_TRUE(engine->Executer(2, parIndividu, parGroupe, false, seed)) << seed;
            const std::vector<int> groups = Groups(parIndividu);
            EXPECT_EQ(groups[0], groups[1]) << seed;
            EXPECT_NE(groups[0], groups[2]) << seed;
        }
}

// One column; seed 1 over 3 rows draws rows 0 and 2 (41 x 3 / 32767 -> 0, then 18467 x 2 /
// 32767 = 1.13 -> 1 of rows 1, 2). Row 1 lies halfway between them and goes to group 1 whichever
// side group 1 is on; the centre of group 1 then moves towards it and keeps it.
TEST(CentresMobiles, ARowHalfwayJoinsTheLowerGroup) {
    const struct {
        std::vector<double> values;
    } cases[] = {{{2, 1, 0}}, {{0, 1, 2}}};
    for (const auto& c : cases) {
        CCentresMobilesNumerique engine(3, 0, 1, 0, c.values.data());
        std::vector<double> parIndividu;
        std::vector<double> parGroupe;
        ASSERT_TRUE(engine.Executer(2, parIndividu, parGroupe, false, 1));
        EXPECT_EQ(Groups(parIndividu), (std::vector<int>{1, 1, 2})) << c.values[0];
    }
}

// The generator is seeded at each run: the same seed twice gives the same arrays, another seed
// other start rows.
TEST(CentresMobiles, SameSeedSameGroups) {
    const std::vector<double> table = ReferenceRows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    CCentresMobilesNumerique engine(12, 0, 3, 0, table.data());
    for (int seed : {0, 1, 7}) {
        std::vector<double> first, firstGroups, second, secondGroups;
        ASSERT_TRUE(engine.Executer(3, first, firstGroups, false, seed));
        ASSERT_TRUE(engine.Executer(3, second, secondGroups, false, seed));
        EXPECT_EQ(first, second) << seed;
        EXPECT_EQ(firstGroups, secondGroups) << seed;
    }
}

// With the stability check and n = 3 the seeds 0, 1, 2 and 3 are tried, and the earliest of
// the best shares is kept. In this order of the rows seed 0 finds groups explaining 63.67 %,
// seed 1 52.98 % and seeds 2 and 3 both R's best partition (99.4078048221 %), numbered
// differently since their start rows come in another order: n = 3 must give seed 2's groups,
// n = 1 seed 0's (seed 2 is not tried).
TEST(CentresMobiles, StabilityKeepsTheEarliestBestOfSeedsZeroToN) {
    const std::vector<double> table = ReferenceRows({2, 0, 4, 9, 1, 11, 8, 3, 10, 5, 6, 7});
    CCentresMobilesNumerique engine(12, 0, 3, 0, table.data());
    std::vector<std::vector<double>> runs;
    std::vector<double> shares;
    for (int seed = 0; seed <= 3; ++seed) {
        std::vector<double> parIndividu, parGroupe;
        ASSERT_TRUE(engine.ExecuterUneFois(3, parIndividu, parGroupe, static_cast<unsigned>(seed)));
        runs.push_back(parIndividu);
        shares.push_back(Share(parGroupe));
    }
    // The premises of the case.
    ASSERT_LT(shares[1], shares[0]);
    ASSERT_LT(shares[0], shares[2]);
    ASSERT_NEAR(shares[2], 99.4078048221, 1e-9);
    ASSERT_EQ(shares[2], shares[3]);
    ASSERT_NE(runs[2], runs[3]);
    const struct {
        int n;
        int kept;
    } cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 2}};
    for (const auto& c : cases) {
        std::vector<double> parIndividu, parGroupe;
        ASSERT_TRUE(engine.Executer(3, parIndividu, parGroupe, true, c.n));
        EXPECT_EQ(parIndividu, runs[static_cast<std::size_t>(c.kept)]) << c.n;
        EXPECT_EQ(Share(parGroupe), shares[static_cast<std::size_t>(c.kept)]) << c.n;
    }
}

// A table whose total inertia is 0 (every row alike on the active columns) has no explained
// share; and identical rows leave too few distinct start rows for a second group.
TEST(CentresMobiles, ZeroTotalInertiaHasNoShare) {
    const std::vector<double> table = {3, 1, 3, 2, 3, 3};
    CCentresMobilesNumerique engine(3, 0, 1, 1, table.data());
    std::vector<double> parIndividu, parGroupe;
    ASSERT_TRUE(engine.Executer(1, parIndividu, parGroupe, false, 0));
    EXPECT_EQ(Share(parGroupe), kValeurManquante);
    EXPECT_EQ(parGroupe[2], 0.0);
    EXPECT_FALSE(engine.Executer(2, parIndividu, parGroupe, false, 0));
}

// Interviews answering 27 questions of five modalities, one modality each, drawn by a fixed
// generator: a disjunctive table of rows x 135 columns.
std::vector<std::uint8_t> LargeTable(int rows) {
    constexpr int kQuestions = 27;
    constexpr int kModalities = 5;
    std::vector<std::uint8_t> table(static_cast<std::size_t>(rows) * kQuestions * kModalities, 0);
    std::uint32_t x = 12345;
    for (int row = 0; row < rows; ++row)
        for (int q = 0; q < kQuestions; ++q) {
            x = x * 1664525u + 1013904223u;
            const int modality = static_cast<int>((x >> 16) % kModalities);
            table[(static_cast<std::size_t>(row) * kQuestions + q) * kModalities + modality] = 1;
        }
    return table;
}

// 200,000 interviews by 135 modalities, the size at which "Vérifier la stabilité" 20 ran for half
// a minute with no repaint. The engine reports as it goes (at the start of each run, then after
// each block of rows of each pass), and the analyst's "Annuler" at the fourth report stops it
// there: no report more, no result kept, nothing to tell.
TEST(CentresMobiles, ALargeStabilityCheckStopsWhenCancelled) {
    constexpr int kRows = 200000;
    const std::vector<std::uint8_t> table = LargeTable(kRows);
    RecordingUserInterface ui;
    ui.cancelAtReport = 4;
    CCentresMobilesQualitatif engine(kRows, 0, 135, 0, table.data());
    std::vector<double> parIndividu, parGroupe;
    {
        ProgressScope progress(ui, Message(StringTable::kTypologie));
        engine.SetProgression(progress.Whole());
        EXPECT_FALSE(engine.Executer(5, parIndividu, parGroupe, true, 20));
    }
    EXPECT_TRUE(engine.EstAnnule());
    EXPECT_EQ(engine.GetErreur(), Message());
    EXPECT_TRUE(parIndividu.empty());
    EXPECT_TRUE(parGroupe.empty());
    EXPECT_EQ(ui.reports, 4);
    EXPECT_LT(engine.GetIterations(), 4) << "every pass reports at least once";
    EXPECT_EQ(ui.progressTitles, std::vector<Message>{Message(StringTable::kTypologie)});
    EXPECT_EQ(ui.progressSteps, ProgressScope::kSteps);
}

// Uncancelled, a run reports at its start, after every pass over the rows and at its end, its
// steps rising to the last; with the stability check, each of the n + 1 runs fills its own share.
// (These runs end on a pass that moves no row, and have no illustrative row: their last
// assignment has no row left to place.)
TEST(CentresMobiles, ARunReportsEveryPass) {
    constexpr int kRows = 2000;
    const std::vector<std::uint8_t> table = LargeTable(kRows);
    for (const int n : {0, 3}) {
        RecordingUserInterface ui;
        CCentresMobilesQualitatif engine(kRows, 0, 135, 0, table.data());
        std::vector<double> parIndividu, parGroupe;
        {
            ProgressScope progress(ui, Message(StringTable::kTypologie));
            engine.SetProgression(progress.Whole());
            ASSERT_TRUE(engine.Executer(4, parIndividu, parGroupe, n > 0, n)) << n;
        }
        EXPECT_FALSE(engine.EstAnnule());
        EXPECT_GE(ui.reports, (n + 1) * 2 + engine.GetIterations()) << n;
        EXPECT_EQ(ui.lastProgress, ProgressScope::kSteps) << n;
    }
}

// The description of a group of rows 0, 1, 2 of six, worked by hand. Modalities: column 0 is
// held by rows 0, 1, 3 (p = 1/2, q = 2/3: (1/6) / sqrt(1/4 / 3) = 1/sqrt(3)), column 1 by the
// others (q = 1/3: -1/sqrt(3)), column 2 by every row (p = 1: no test). Numeric: column 0 is
// 1 .. 6 (m = 3.5, s = sqrt(35/12); the group: mean 2, deviation sqrt(2/3), test value
// sqrt(3) (2 - 3.5) / sqrt(35/12) = -9 / sqrt(35)), column 1 constant (s = 0: test value 0).
TEST(DescriptionGroupes, ModalitiesAndNumericColumnsWorkedByHand) {
    const std::vector<std::uint8_t> bytes = {1, 0, 1, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 1, 0, 1, 1};
    const std::vector<double> closed = DescriptionGroupeModalites(bytes.data(), 6, 3, {0, 1, 2});
    const double third = 1 / std::sqrt(3.0);
    const double expectedClosed[] = {third, 2, 200.0 / 3, 50, -third, 1, 100.0 / 3, 50, 0, 3, 100, 100};
    ASSERT_EQ(closed.size(), 12u);
    for (std::size_t v = 0; v < 12; ++v)
        EXPECT_NEAR(closed[v], expectedClosed[v], 1e-12) << v;
    EXPECT_EQ(DescriptionGroupeModalites(bytes.data(), 6, 3, {}), (std::vector<double>{0, 0, 0, 50, 0, 0, 0, 50, 0, 0, 0, 100}))
        << "an empty group";

    const std::vector<double> numbers = {1, 4, 2, 4, 3, 4, 4, 4, 5, 4, 6, 4};
    const std::vector<double> numeric = DescriptionGroupeNumerique(numbers.data(), 6, 2, {0, 1, 2});
    const double expectedNumeric[] = {-9 / std::sqrt(35.0), 2, std::sqrt(2.0 / 3), 3.5, std::sqrt(35.0 / 12), 0, 4, 0, 4, 0};
    ASSERT_EQ(numeric.size(), 10u);
    for (std::size_t v = 0; v < 10; ++v)
        EXPECT_NEAR(numeric[v], expectedNumeric[v], 1e-12) << v;
    const std::vector<double> empty = DescriptionGroupeNumerique(numbers.data(), 6, 2, {});
    EXPECT_EQ(empty[0], kValeurManquante);
    EXPECT_EQ(empty[2], kValeurManquante);
    EXPECT_NEAR(empty[3], 3.5, 1e-12);
}

} // namespace
