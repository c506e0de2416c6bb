/*
 * Computes the chi-square test of independence either for a pair of profile lines or for a bare
 * table of counts. MapSide asks the tabulation engine for one side's modality map and adds a
 * signed copy of it for the plane computation. Croiser and CroiserAvecChacune then have the engine
 * cross the questions, and Tested turns each weighted matrix into planes and a chi-square.
 * DeTableau builds the same kind of result from raw counts by adding the margins itself. Plan,
 * Risque and Contributions only read a finished result and use no engine.
 */
#include "statistics/IndependenceCrossing.h"

#include <limits>
#include <utility>

#include "app/ModaliteEtendue.h"
#include "tabulation/CrossPlanes.h"
#include <numeric>
#include "tabulation/FonctionsStatistiques.h"
#include "tabulation/MoteurTableau.h"
#include "tabulation/Profil.h"

namespace {

// One side of the cross: the modality map of the profile line, signed for the planes.
struct Side {
    CQuestionEtendue* question = nullptr;
    int modalityCount = 0;
    std::vector<std::int32_t> codes;
    // The engine's position for each modality, with CMoteurTableau::kNotKept for one it leaves
    // out; signedMap below holds the same positions with -1 in that place, as the plane
    // computation takes them.
    std::vector<std::uint16_t> map;
    std::vector<std::int16_t> signedMap;
    // Position of the Total among the side's lines, or -1 when there is none.
    int total = -1;
    int lines = 0;
};

bool MapSide(const CMoteurTableau& engine, const CProfil& profile, int line, Side& side) {
    int nonResponse = -1;
    std::vector<std::unique_ptr<CModaliteEtendue>> selected;
    engine.DonnerIndexModalites(profile, line, side.question, side.modalityCount, side.codes, side.map, side.total,
                                nonResponse, side.lines, selected);
    // A null question after the call, or more lines than a std::int16_t can hold, makes the side
    // unusable, since signedMap stores positions as std::int16_t.
    if (side.question == nullptr || side.lines > std::numeric_limits<std::int16_t>::max())
        return false;
    side.signedMap.reserve(side.map.size());
    // Each kNotKept entry becomes -1, and every other position keeps its value.
    for (const std::uint16_t position : side.map)
        side.signedMap.push_back(position == CMoteurTableau::kNotKept ? std::int16_t{-1}
                                                                       : static_cast<std::int16_t>(position));
    return true;
}

} // namespace

double IndependenceCrossing::Risque() const {
    // A missing probabilite means the engine made no test, so the risk is missing too. Otherwise a
    // probabilite of 0.95 gives a risk of about 5.
    if (!EstTestable() || probabilite == kValeurManquante)
        return kValeurManquante;
    // The upper tail directly: 1 - probabilite loses every digit of a risk below 1e-16.
    return ProbaKhiDeuxSuperieure(khiDeux, degresLibertes) * 100.0;
}

std::vector<double> IndependenceCrossing::Plan(int plane) const {
    const std::size_t size = static_cast<std::size_t>(lignes) * static_cast<std::size_t>(colonnes);
    // Plane p occupies entries p*size to (p+1)*size - 1 of plans. For example, lignes 3 and
    // colonnes 4 give size 12, and plane 2 is entries 24 to 35, so plans needs at least 36
    // entries. A negative plane, or a shorter plans as before any crossing, yields zeros of the
    // same size.
    if (plane < 0 || plans.size() < size * (static_cast<std::size_t>(plane) + 1))
        return std::vector<double>(size, 0.0);
    const auto first = plans.begin() + static_cast<std::ptrdiff_t>(size * static_cast<std::size_t>(plane));
    return std::vector<double>(first, first + static_cast<std::ptrdiff_t>(size));
}

namespace {

// The test of a pair from the engine's cross of its two sides.
IndependenceCrossing Tested(const CMoteurTableau& engine, const Side& row, const Side& column,
                            const std::vector<double>& matrix) {
    // The line counts and Total positions are set first so that Plan and Contributions can index
    // the planes the engine writes next. CalculerKhiDeux reads those planes, so it must follow
    // CalculerPourcentages.
    IndependenceCrossing result;
    result.lignes = row.lines;
    result.colonnes = column.lines;
    result.ligneTotal = row.total;
    result.colonneTotal = column.total;
    engine.CalculerPourcentages(result.plans, matrix, row.lines, row.modalityCount, row.signedMap, row.total,
                                column.lines, column.modalityCount, column.signedMap, column.total);
    CMoteurTableau::CalculerKhiDeux(result.plans, row.lines, column.lines, row.total, column.total, result.khiDeux,
                                    result.degresLibertes, result.probabilite);
    return result;
}

} // namespace

bool IndependenceCrossing::Croiser(CMoteurTableau& engine, const CProfil& rows, int i, const CProfil& columns, int j,
                                   int level, std::int32_t studyField, std::int32_t weighting,
                                   IndependenceCrossing& out, std::string& error) {
    Side row;
    Side column;
    // Both sides are mapped before any crossing. A failure here leaves `out` untouched and does
    // not set `error`.
    if (!MapSide(engine, rows, i, row) || !MapSide(engine, columns, j, column))
        return false;
    std::vector<double> matrix;
    double total = 0.0;
    if (!engine.CroiserModalites(*row.question, *column.question, matrix, total, row.map, column.map, level,
                                 studyField, weighting, error))
        return false;
    // `out` is assigned only after the engine succeeds, so a failed cross leaves the caller's
    // previous result intact.
    out = Tested(engine, row, column, matrix);
    return true;
}

bool IndependenceCrossing::CroiserAvecChacune(CMoteurTableau& engine, const CProfil& rows, int i,
                                              const CProfil& columns, const std::vector<int>& js, int level,
                                              std::int32_t studyField, std::int32_t weighting,
                                              std::vector<IndependenceCrossing>& out, std::string& error) {
    Side row;
    if (!MapSide(engine, rows, i, row))
        return false;
    // sides is sized once and never grows, so the &sides[k].map pointers stored in crossed stay
    // valid through CrossWithEach.
    std::vector<Side> sides(js.size());
    std::vector<CMoteurTableau::CrossedColumn> crossed;
    for (std::size_t k = 0; k < js.size(); ++k) {
        if (!MapSide(engine, columns, js[k], sides[k]))
            return false;
        crossed.push_back({sides[k].question, &sides[k].map});
    }
    std::vector<std::vector<double>> matrices;
    std::vector<double> totals;
    // A single engine call crosses the row question with every column question, and matrices[k]
    // belongs to js[k].
    if (!engine.CrossWithEach(*row.question, row.map, crossed, level, studyField, weighting, matrices, totals, error))
        return false;
    std::vector<IndependenceCrossing> tested;
    for (std::size_t k = 0; k < js.size(); ++k)
        tested.push_back(Tested(engine, row, sides[k], matrices[k]));
    // The results are gathered in a local vector and moved out only once every pair is tested, so
    // a failure at any step leaves `out` unchanged.
    out = std::move(tested);
    return true;
}

IndependenceCrossing IndependenceCrossing::DeTableau(const std::vector<double>& counts, int r, int c) {
    // The margins go in an extra last column and row. For r = c = 2 and counts 1 2 / 3 4, width is
    // 3 and the matrix becomes 1 2 3 / 3 4 7 / 4 6 10.
    const std::size_t width = static_cast<std::size_t>(c) + 1;
    std::vector<double> matrix((static_cast<std::size_t>(r) + 1) * width, 0.0);
    for (int a = 0; a < r; ++a)
        for (int b = 0; b < c; ++b) {
            const double count = counts[static_cast<std::size_t>(a) * static_cast<std::size_t>(c) + static_cast<std::size_t>(b)];
            matrix[static_cast<std::size_t>(a) * width + static_cast<std::size_t>(b)] = count;
            matrix[static_cast<std::size_t>(a) * width + static_cast<std::size_t>(c)] += count;
            matrix[static_cast<std::size_t>(r) * width + static_cast<std::size_t>(b)] += count;
            matrix[static_cast<std::size_t>(r) * width + static_cast<std::size_t>(c)] += count;
        }
    // The maps are identity maps: modality a of the counts is line a, and the Totals come after
    // the modalities, at positions r and c.
    std::vector<std::int16_t> rowMap(static_cast<std::size_t>(r));
    std::vector<std::int16_t> columnMap(static_cast<std::size_t>(c));
    std::iota(rowMap.begin(), rowMap.end(), std::int16_t{0});
    std::iota(columnMap.begin(), columnMap.end(), std::int16_t{0});
    IndependenceCrossing result;
    result.lignes = r + 1;
    result.colonnes = c + 1;
    result.ligneTotal = r;
    result.colonneTotal = c;
    CrossPlanes::CalculerPourcentages(result.plans, matrix, r + 1, r, rowMap, r, c + 1, c, columnMap, c,
                                      CrossPlanes::SignificanceSettings{});
    CMoteurTableau::CalculerKhiDeux(result.plans, r + 1, c + 1, r, c, result.khiDeux, result.degresLibertes,
                                    result.probabilite);
    return result;
}

std::vector<double> IndependenceCrossing::Contributions() const {
    const std::vector<double> observed = Plan(CrossPlanes::kCount);
    const std::vector<double> expected = Plan(CrossPlanes::kExpectedCount);
    const auto at = [this](int i, int j) { return static_cast<std::size_t>(i) * static_cast<std::size_t>(colonnes) + static_cast<std::size_t>(j); };
    std::vector<double> contributions(observed.size(), 0.0);
    for (int i = 0; i < lignes; ++i) {
        if (i == ligneTotal)
            continue;
        for (int j = 0; j < colonnes; ++j) {
            if (j == colonneTotal)
                continue;
            const double e = expected[at(i, j)];
            const double o = observed[at(i, j)];
            double share = 0.0;
            // A share is the cell's chi-square term as a percentage of khiDeux. A term of 2 in a
            // khiDeux of 8 gives 25, stored as -25 when the observed count is below the expected
            // one.
            if (khiDeux > 0.0 && e > 0.0)
                share = CrossPlanes::TermeKhiDeux(o, e) / khiDeux * 100.0;
            contributions[at(i, j)] = o >= e ? share : -share;
            // The Total line and column add the unsigned share, so each one sums the absolute
            // contributions of its column or line.
            if (ligneTotal >= 0)
                contributions[at(ligneTotal, j)] += share;
            if (colonneTotal >= 0)
                contributions[at(i, colonneTotal)] += share;
        }
    }
    // This is set after the loop, which never reaches the Total × Total cell. It is 100 whenever
    // both Totals exist, even when every share is 0.
    if (ligneTotal >= 0 && colonneTotal >= 0)
        contributions[at(ligneTotal, colonneTotal)] = 100.0;
    return contributions;
}
