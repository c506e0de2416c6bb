/*
 * Turns count tables into the values shown in tables: mean ranks per kept modality, the ten values
 * of each grouped flat-table row, the planes of a grouped cross table with a significance test per
 * cell, statistics records placed on result rows, and the marker for each value kind. Code maps
 * send source modalities or columns to result rows or columns, and kNotKept or -1 drops them.
 * Every output buffer is first zeroed to its full size, and input shorter than its declared size
 * reads as 0 or is skipped. For cross planes, CountMatrix reads counts with their margins, and
 * GroupedCrossPlanes must run PlaceCounts before FillKeptCells, whose expected counts use the sums
 * PlaceCounts gathers.
 */
#include "tabulation/ValeursDerivees.h"

#include "tabulation/FonctionsStatistiques.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace ValeursDerivees {

namespace {

// Code-map value for a modality that has no result row.
constexpr std::uint16_t kNotKept = 0xFFFF;
// Values per flat-table row, indexed by FlatKind; index 8 is never written here and stays 0.
constexpr int kFlatValueCount = 10;
// Values per statistics record, copied as one block.
constexpr int kStatisticCount = 11;

// Flat-table kinds written by the grouped flat values.
enum FlatKind : int {
    kCount = 0,
    kPercentage = 1,
    kCumulativePercentage = 2,
    kRespondentFrequency = 3,
    kImportanceRate = 4,
    kInterviewFrequency = 5,
    kLowerBound = 6,
    kUpperBound = 7,
    kTotal = 9,
};

std::size_t Index(int value) {
    return static_cast<std::size_t>(value);
}

void Zeroed(std::vector<double>& buffer, std::size_t count) {
    buffer.assign(count, 0.0);
}

bool IsRow(int row, int rowCount) {
    return row >= 0 && row < rowCount;
}

// ---- Cross planes with grouped rows ----

// The count matrix with its margins, read safely: a cell outside what the caller passed reads 0.
class CountMatrix {
public:
    // Each row ends with its row total, so the stride is one more than the source columns, and row
    // `rows` holds the column totals with the grand total last. With 2 rows and 3 source columns
    // the stride is 4 and the grand total sits at 2*4+3 = 11.
    CountMatrix(std::span<const double> counts, int rows, int sourceColumns)
        : m_counts(counts), m_rows(rows), m_stride(sourceColumns + 1) {}

    double Cell(int r, int c) const {
        const std::size_t at = Index(r) * Index(m_stride) + Index(c);
        return at < m_counts.size() ? m_counts[at] : 0.0;
    }
    double RowTotal(int r) const { return Cell(r, m_stride - 1); }
    double ColumnTotal(int c) const { return Cell(m_rows, c); }
    double GrandTotal() const { return Cell(m_rows, m_stride - 1); }

private:
    std::span<const double> m_counts;
    int m_rows;
    int m_stride;
};

// The test value of one kept cell, when it can be computed.
std::optional<double> TwoProportionTest(double count, double n1, double share2Numerator, double N) {
    const double n2 = N - n1;
    if (!(n1 > 0.0) || !(n2 > 0.0))
        return std::nullopt;
    const double p1 = count / n1;
    const double p2 = share2Numerator / n2;
    const double variance = p1 * (1.0 - p1) / n1 + p2 * (1.0 - p2) / n2;
    if (!(variance > 0.0))
        return std::nullopt;
    return (p1 - p2) / std::sqrt(variance);
}

// What TestValue needs about one kept cell, taken from the full matrix except expected and K.
struct CellFigures {
    double count;
    double rowTotal;
    double columnTotal;
    double expected;
    double keptTotal;  // K
    double grandTotal; // N, the matrix's corner
};

// Type 0 compares the cell's share of K with its expected share q, using N for the variance. Type
// 1 tests the column against the other columns and type 2 the row against the other rows. Any
// other type gives no value. K is positive here, because the caller returns before this when it is
// not.
std::optional<double> TestValue(const CellFigures& cell, int significanceType) {
    switch (significanceType) {
    case 0: {
        if (!(cell.grandTotal > 0.0))
            return std::nullopt;
        const double q = cell.expected / cell.keptTotal;
        const double variance = q * (1.0 - q) / cell.grandTotal;
        if (!(variance > 0.0))
            return std::nullopt;
        return (cell.count / cell.keptTotal - q) / std::sqrt(variance);
    }
    case 1:
        // The second share is the row's count outside this column over everyone outside the
        // column.
        return TwoProportionTest(cell.count, cell.columnTotal, cell.rowTotal - cell.count, cell.grandTotal);
    case 2:
        return TwoProportionTest(cell.count, cell.rowTotal, cell.columnTotal - cell.count, cell.grandTotal);
    default:
        return std::nullopt;
    }
}

class GroupedCrossPlanes {
public:
    // Zeroes kPlaneCount planes of rows+1 by resultColumns cells; the extra row is the totals row.
    GroupedCrossPlanes(std::vector<double>& planes, const CountMatrix& matrix, int rows, int resultColumns)
        : m_planes(planes), m_matrix(matrix), m_rows(rows), m_columns(resultColumns),
          m_rowSums(Index(rows), 0.0), m_columnSums(Index(resultColumns), 0.0) {
        Zeroed(m_planes, Index(CrossPlanes::kPlaneCount) * Index(rows + 1) * Index(resultColumns));
    }

    double& At(int plane, int i, int j) {
        // Plane-major layout: (plane*(rows+1)+i)*columns+j.
        return m_planes[(Index(plane) * Index(m_rows + 1) + Index(i)) * Index(m_columns) + Index(j)];
    }

    // Counts of the kept cells, the totals row, and the sums of the kept cells.
    void PlaceCounts(const std::vector<int>& resultColumnOf) {
        // The row sums, column sums and K gather only kept source columns, so the expected counts
        // ignore dropped columns. The totals row still takes each column's full source total.
        for (int c = 0; c < static_cast<int>(resultColumnOf.size()); ++c) {
            const int j = resultColumnOf[Index(c)];
            if (j < 0)
                continue;
            for (int r = 0; r < m_rows; ++r) {
                const double count = m_matrix.Cell(r, c);
                At(CrossPlanes::kCount, r, j) = count;
                m_rowSums[Index(r)] += count;
                m_columnSums[Index(j)] += count;
                m_keptTotal += count;
            }
            At(CrossPlanes::kCount, m_rows, j) = m_matrix.ColumnTotal(c);
        }
    }

    double KeptTotal() const { return m_keptTotal; }

    // No group holds anyone: no cell has a test value.
    void LeaveUntested() {
        // Called when K is not positive, in place of every other fill; counts already placed stay.
        for (int r = 0; r < m_rows; ++r)
            for (int j = 0; j < m_columns; ++j)
                At(CrossPlanes::kTestValue, r, j) = kValeurManquante;
    }

    // Row totals come from the full matrix, so dropped columns count here. Column and total
    // percentages are both rowTotal/grandTotal; for example 40 of 200 gives 20.
    void FillTotalColumn(int totalColumn, double grandTotal) {
        for (int r = 0; r < m_rows; ++r) {
            const double rowTotal = m_matrix.RowTotal(r);
            At(CrossPlanes::kCount, r, totalColumn) = rowTotal;
            At(CrossPlanes::kRowPercentage, r, totalColumn) = 100.0;
            // A Total is not tested: no value rather than a 0 that reads as a cell as expected.
            At(CrossPlanes::kTestValue, r, totalColumn) = kValeurManquante;
            if (grandTotal > 0.0) {
                At(CrossPlanes::kColumnPercentage, r, totalColumn) = 100.0 * rowTotal / grandTotal;
                At(CrossPlanes::kTotalPercentage, r, totalColumn) = 100.0 * rowTotal / grandTotal;
            }
        }
    }

    void FillKeptCells(const std::vector<int>& resultColumnOf, std::span<const double> columnBases,
                       double grandTotal, const CrossPlanes::SignificanceSettings& settings) {
        for (int c = 0; c < static_cast<int>(resultColumnOf.size()); ++c) {
            const int j = resultColumnOf[Index(c)];
            if (j < 0)
                continue;
            // A base missing from columnBases reads 0, which leaves that column's percentage at 0.
            const double base = Index(c) < columnBases.size() ? columnBases[Index(c)] : 0.0;
            for (int r = 0; r < m_rows; ++r)
                FillCell(r, c, j, base, grandTotal, settings);
        }
    }

private:
    // A percentage whose denominator is not positive stays at its zero. Expected is Cj*Rr/K over
    // the kept cells; with Cj 50, Rr 40 and K 200 it is 10.
    void FillCell(int r, int c, int j, double columnBase, double grandTotal,
                  const CrossPlanes::SignificanceSettings& settings) {
        const double count = m_matrix.Cell(r, c);
        const double rowTotal = m_matrix.RowTotal(r);
        if (rowTotal > 0.0)
            At(CrossPlanes::kRowPercentage, r, j) = 100.0 * count / rowTotal;
        if (columnBase > 0.0)
            At(CrossPlanes::kColumnPercentage, r, j) = 100.0 * count / columnBase;
        if (grandTotal > 0.0)
            At(CrossPlanes::kTotalPercentage, r, j) = 100.0 * count / grandTotal;

        const double expected = m_columnSums[Index(j)] * m_rowSums[Index(r)] / m_keptTotal;
        At(CrossPlanes::kExpectedCount, r, j) = expected;
        // A group or column that holds nobody has nothing to test (as in a plain cross table).
        if (!(expected > 0.0)) {
            At(CrossPlanes::kTestValue, r, j) = kValeurManquante;
            return;
        }
        const CellFigures figures{count,    rowTotal,    m_matrix.ColumnTotal(c),
                                  expected, m_keptTotal, m_matrix.GrandTotal()};
        const std::optional<double> z = TestValue(figures, settings.type);
        if (!z)
            return;
        At(CrossPlanes::kTestValue, r, j) = *z;
        // The test value is stored whatever the expected count; the mark is set only once expected
        // reaches the minimum.
        if (expected >= settings.minimumExpectedCount)
            At(CrossPlanes::kMark, r, j) = CrossPlanes::SignificanceMark(*z, settings);
    }

    std::vector<double>& m_planes;
    const CountMatrix& m_matrix;
    int m_rows;
    int m_columns;
    std::vector<double> m_rowSums;    // Rr
    std::vector<double> m_columnSums; // Cj
    double m_keptTotal = 0.0;         // K
};

// ---- Markers ----

constexpr std::uint16_t kMarkerCount = 0;
constexpr std::uint16_t kMarkerPercentage = 1;
constexpr std::uint16_t kMarkerReal = 2;
constexpr std::uint16_t kMarkerSignificance = 3;

struct KindMarker {
    std::int32_t kind;
    std::uint16_t marker;
};

// The kinds a table shows apart; every other kind takes the table's usual marker.
// Flat tables: counts as counts, the weighting coefficient as a real, everything else a share.
constexpr KindMarker kFlatKinds[] = {{0, kMarkerCount}, {8, kMarkerReal}};
// Statistics: the numbers of answers and of non-answers are counts.
constexpr KindMarker kStatisticsKinds[] = {{2, kMarkerCount}, {3, kMarkerCount}};
// Mean tables: as the statistics, and the significance line shows its symbol.
constexpr KindMarker kMeanKinds[] = {{2, kMarkerCount}, {3, kMarkerCount}, {10, kMarkerSignificance}};

// Linear search where the first matching kind wins; a kind not listed takes `otherwise`.
std::uint16_t MarkerOf(std::span<const KindMarker> kinds, std::uint16_t otherwise, std::int32_t kind) {
    const auto found =
        std::find_if(kinds.begin(), kinds.end(), [kind](const KindMarker& k) { return k.kind == kind; });
    return found != kinds.end() ? found->marker : otherwise;
}

} // namespace

// Writes one row per result row, with a rank-count column for each rank, then the number who
// ranked, then the mean rank. Counts come as `ranks` values per source modality. A modality whose
// counts are 2, 1, 1 over three ranks gives 4 answers, W = 2+2+3 = 7 and a mean of 1.75. The mean
// stays 0 when nobody ranked.
void CalculerRangsMoyens(std::vector<double>& matrix, std::span<const double> counts, int resultRows,
                         int sourceCount, std::span<const std::uint16_t> codeMap, int totalRow, int ranks) {
    ranks = std::max(ranks, 0);
    resultRows = std::max(resultRows, 0);
    const int width = ranks + 2;
    Zeroed(matrix, Index(resultRows) * Index(width));
    const auto cell = [&](int row, int column) -> double& {
        return matrix[Index(row) * Index(width) + Index(column)];
    };

    // Modalities beyond the code map's length are ignored.
    const int modalities = std::min<int>(sourceCount, static_cast<int>(codeMap.size()));
    for (int m = 0; m < modalities; ++m) {
        const int row = codeMap[Index(m)];
        // Dropped modalities, rows outside the result and the total row are skipped, so the total
        // row is only built from the other rows below. When several modalities share a row, the
        // last one's values remain.
        if (codeMap[Index(m)] == kNotKept || !IsRow(row, resultRows) || row == totalRow)
            continue;
        double given = 0.0;         // S
        double weightedRanks = 0.0; // W
        for (int k = 0; k < ranks; ++k) {
            const std::size_t at = Index(m) * Index(ranks) + Index(k);
            const double count = at < counts.size() ? counts[at] : 0.0;
            cell(row, k) = count;
            given += count;
            weightedRanks += (k + 1) * count;
        }
        if (given > 0.0) {
            cell(row, ranks) = given;
            cell(row, ranks + 1) = weightedRanks / given;
        }
    }

    if (!IsRow(totalRow, resultRows))
        return;
    // Each rank column of the total row sums the other rows, and the answer column sums those
    // sums. A total row has no mean rank.
    for (int k = 0; k < ranks; ++k) {
        double columnSum = 0.0;
        for (int row = 0; row < resultRows; ++row) {
            if (row != totalRow)
                columnSum += cell(row, k);
        }
        cell(totalRow, k) = columnSum;
        cell(totalRow, ranks) += columnSum;
    }
    cell(totalRow, ranks + 1) = kValeurManquante;
}

// Returns the total used for importance rates, the larger of the summed counts and answerTotal.
// Only the first countRows rows get counts, after countRows is clamped to the result rows and to
// the counts given.
double CalculerValeursTriRegroupe(std::vector<double>& rows, std::span<const double> counts, double base1,
                                  double base2, int resultRows, int countRows, double answerTotal, double z) {
    resultRows = std::max(resultRows, 0);
    countRows = std::clamp(countRows, 0, std::min(resultRows, static_cast<int>(counts.size())));
    Zeroed(rows, Index(resultRows) * Index(kFlatValueCount));
    const auto value = [&](int row, int kind) -> double& {
        return rows[Index(row) * Index(kFlatValueCount) + Index(kind)];
    };

    double total = 0.0;
    for (int i = 0; i < countRows; ++i)
        total += counts[Index(i)];
    // With counts 30 and 20 and an answerTotal of 60, the total is 60, giving importance rates of
    // 50 and 33.3.
    if (total < answerTotal)
        total = answerTotal;

    for (int i = 0; i < countRows; ++i) {
        const double c = counts[Index(i)];
        value(i, kCount) = c;
        if (base1 > 0.0) {
            const double percentage = 100.0 * c / base1;
            value(i, kPercentage) = percentage;
            // The respondent frequency is the same share of base1 as the percentage.
            value(i, kRespondentFrequency) = percentage;
            // Both bounds come from the percentage, base1 and z, and stay 0 when base1 is not
            // positive.
            value(i, kLowerBound) = BorneInferieurePourcentage(percentage, base1, z);
            value(i, kUpperBound) = BorneSuperieurePourcentage(percentage, base1, z);
        }
        if (total > 0.0)
            value(i, kImportanceRate) = 100.0 * c / total;
        if (base2 > 0.0)
            value(i, kInterviewFrequency) = 100.0 * c / base2;
    }

    double cumulative = 0.0;
    // Runs over every result row. Rows past countRows have a count of 0, so they repeat the last
    // cumulative value; with the totals above that is 50 then 83.3 onwards.
    for (int i = 0; i < resultRows; ++i) {
        if (total != 0.0)
            cumulative += 100.0 * value(i, kCount) / total;
        value(i, kCumulativePercentage) = cumulative;
        value(i, kTotal) = 100.0;
    }
    return total;
}

// An empty columnBases is filled in the caller's vector with the source column totals, so later
// calls reuse them. PlaceCounts must come first because K decides whether anything is tested. When
// K is not positive the call returns before the Total column is filled.
void CalculerPlansCroisesRegroupes(std::vector<double>& planes, std::span<const double> counts,
                                   double grandTotal, int rows, int resultColumns, int sourceColumns,
                                   std::span<const std::int16_t> columnMap, int totalColumn,
                                   std::vector<double>& columnBases,
                                   const CrossPlanes::SignificanceSettings& settings) {
    rows = std::max(rows, 0);
    resultColumns = std::max(resultColumns, 0);
    sourceColumns = std::max(sourceColumns, 0);
    const CountMatrix matrix(counts, rows, sourceColumns);

    if (columnBases.empty()) {
        columnBases.resize(Index(sourceColumns));
        for (int c = 0; c < sourceColumns; ++c)
            columnBases[Index(c)] = matrix.ColumnTotal(c);
    }

    // Kept source columns with their result column (-1 dropped, or outside the result).
    std::vector<int> resultColumnOf(Index(sourceColumns), -1);
    // Columns beyond columnMap stay dropped. The Total column is never a kept column, since
    // FillTotalColumn fills it from row totals.
    for (int c = 0; c < sourceColumns && Index(c) < columnMap.size(); ++c) {
        const int j = columnMap[Index(c)];
        if (j >= 0 && j < resultColumns && j != totalColumn)
            resultColumnOf[Index(c)] = j;
    }

    GroupedCrossPlanes output(planes, matrix, rows, resultColumns);
    output.PlaceCounts(resultColumnOf);
    if (!(output.KeptTotal() > 0.0)) {
        output.LeaveUntested();
        return;
    }
    if (totalColumn >= 0 && totalColumn < resultColumns)
        output.FillTotalColumn(totalColumn, grandTotal);
    output.FillKeptCells(resultColumnOf, columnBases, grandTotal, settings);
}

// Copies each mapped modality's record of 11 values onto its result row. The record at index
// sourceCount holds the total and goes to totalRow unless that is -1. A record that does not fully
// fit in `statistics`, or a row outside the result, is skipped and leaves zeros. A modality mapped
// onto totalRow is overwritten by the total record, which is placed last.
void PlacerLignesStatistiques(std::vector<double>& rows, std::span<const double> statistics, int resultRows,
                              int sourceCount, std::span<const std::uint16_t> codeMap, int totalRow) {
    resultRows = std::max(resultRows, 0);
    Zeroed(rows, Index(resultRows) * Index(kStatisticCount));
    const auto place = [&](int sourceRecord, int row) {
        const std::size_t from = Index(sourceRecord) * Index(kStatisticCount);
        if (!IsRow(row, resultRows) || from + Index(kStatisticCount) > statistics.size())
            return;
        std::copy_n(statistics.begin() + static_cast<std::ptrdiff_t>(from), kStatisticCount,
                    rows.begin() + static_cast<std::ptrdiff_t>(Index(row) * Index(kStatisticCount)));
    };

    const int modalities = std::max(0, std::min<int>(sourceCount, static_cast<int>(codeMap.size())));
    for (int m = 0; m < modalities; ++m) {
        if (codeMap[Index(m)] != kNotKept)
            place(m, codeMap[Index(m)]);
    }
    if (totalRow != -1)
        place(std::max(sourceCount, 0), totalRow);
}

// Kind 0 is a count, kind 8 a real, and any other kind a percentage.
std::uint16_t MarqueCalculTri(std::int32_t kind) {
    return MarkerOf(kFlatKinds, kMarkerPercentage, kind);
}

// Kinds 2 and 3 are counts, and any other kind a real.
std::uint16_t MarqueCalculStatistique(std::int32_t kind) {
    return MarkerOf(kStatisticsKinds, kMarkerReal, kind);
}

// As the statistics, with kind 10 taking the significance marker.
std::uint16_t MarqueCalculMoyenne(std::int32_t kind) {
    return MarkerOf(kMeanKinds, kMarkerReal, kind);
}

} // namespace ValeursDerivees
