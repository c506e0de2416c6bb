/*
 * Builds a profile table: each row question is crossed with every column question, and the pairs
 * are laid side by side into one R x C block per requested plane code. CroiserProfils clears the
 * output and opens a RequestScope on the engine, then runs a Builder, and clears the output again
 * if the build fails. Builder::Build first sizes the grid and resolves the column lines. It then
 * walks the row questions with a line cursor and fills the Total labels, Total line, Total column
 * and corner. The Totals come last because they are counted only over the units that CrossWithEach
 * marked in m_marks.
 */
#include "tabulation/CroisementProfils.h"

#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "tabulation/CrossPlanes.h"
#include "tabulation/MoteurTableau.h"
#include "tabulation/Profil.h"
#include "tabulation/ProfileLine.h"
#include "tabulation/TableauBase.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace CroisementProfils {
namespace {

constexpr double kMissing = CTableauBase::kValeurManquante;
constexpr int kFlatValues = CMoteurTableau::kFlatValueCount;
// Side codes for DonnerValeursTotal: 1 selects a plane's Total-line entry, and any other value
// selects its Total-column entry.
constexpr int kTotalLineSide = 1;
constexpr int kTotalColumnSide = 0;
constexpr double kHundred = 100.0;

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

// Clamps a merge extent into 0..65535, so that a question with no chosen modality (Span(0 - 1))
// merges nothing instead of wrapping to 65535.
std::uint16_t Span(int further) { return static_cast<std::uint16_t>(std::clamp(further, 0, 0xFFFF)); }

// Cell (i, j) of a plane among the eight planes of an s x t cross; a code naming no plane shows
// no value.
double PlaneValue(std::span<const double> planes, std::int32_t plane, int s, int t, int i, int j) {
    if (plane < 0 || plane >= CrossPlanes::kPlaneCount)
        return kMissing;
    // The planes are stored plane-major, each one s x t row-major. For example, plane 2, s = 3, t
    // = 4, i = 1, j = 2 gives (2*3+1)*4+2 = 30.
    const std::size_t at = (Index(plane) * Index(s) + Index(i)) * Index(t) + Index(j);
    return at < planes.size() ? planes[at] : kMissing;
}

// What a profile Total cell of that plane shows, from the ten flat values of its modality. The
// expected count of a Total is its count, as in a cross table; its test value is none.
double TotalValue(std::span<const double> values, int place, std::int32_t plane, int side) {
    const int value = plane == CrossPlanes::kExpectedCount ? DonnerValeursTotal(CrossPlanes::kCount, side)
                                                           : DonnerValeursTotal(plane, side);
    // A plane whose Total has no flat value (-1, such as the test value) shows the missing value.
    if (value < 0)
        return kMissing;
    // Each modality owns kFlatValues consecutive values. With ten of them, place 2 and value 1
    // read index 21.
    const std::size_t at = Index(place) * Index(kFlatValues) + Index(value);
    return at < values.size() ? values[at] : kMissing;
}

// One build over references to the engine, the inputs and the outputs. m_columns and m_marks are
// filled during Build and read by the later steps.
class Builder {
public:
    Builder(CMoteurTableau& engine, const Entrees& in, ResultatsProfils& out)
        : m_engine(engine), m_in(in), m_out(out) {}

    // Shape must run first because Cell and the label tables index the arrays it sizes. A false
    // return leaves the output partly filled, and CroiserProfils then clears it.
    bool Build(std::string& error) {
        Shape();
        // The column lines are resolved once and reused for every row question and for the Total
        // line.
        for (int j = 0; j < m_in.columnProfile.GetCount(); ++j)
            m_columns.push_back(ProfileLine::Donner(m_engine, m_in.columnProfile, j));
        // The cursor starts at 1 when a Total line sits before the data, so the data lines follow
        // it.
        int line = FirstLine();
        for (int i = 0; i < m_in.rowProfile.GetCount(); ++i)
            if (!CrossRowQuestion(i, line, error))
                return false;
        TotalLabels();
        if (m_in.rowTotal && !FillTotalLine(error))
            return false;
        if (m_in.columnTotal && !FillTotalColumn(error))
            return false;
        FillCorner();
        // One marker per plane code, in the same order as the blocks.
        for (const std::int32_t code : m_in.planeCodes)
            m_out.markers.push_back(static_cast<std::uint16_t>(CMoteurTableau::DonnerTypeMarqueur(code)));
        return true;
    }

private:
    // Sizes the grid. With rowProfile at 7 modalities over 2 questions, emptyLinePerQuestion and
    // rowTotal set, R = 7 + 2 + 1 = 10 and V = 1, because the caption takes a line instead of a
    // label column.
    void Shape() {
        const int rowModalities = m_in.rowProfile.GetNbreModalitesTotal();
        m_out.H = 2;
        m_out.V = m_in.emptyLinePerQuestion ? 1 : 2;
        m_out.R = rowModalities + (m_in.emptyLinePerQuestion ? m_in.rowProfile.GetCount() : 0) +
                  (m_in.rowTotal ? 1 : 0);
        m_out.C = m_in.columnProfile.GetNbreModalitesTotal() + (m_in.columnTotal ? 1 : 0);
        m_out.blocks.assign(m_in.planeCodes.size(),
                            std::vector<double>(Index(m_out.R) * Index(m_out.C), 0.0));
        // Both merge maps cover the header levels as well, so data positions are offset by H rows
        // and V columns when merged.
        m_out.rowMerges = CFusion(m_out.H, m_out.V, m_out.R, m_out.C);
        m_out.columnMerges = CFusion(m_out.H, m_out.V, m_out.R, m_out.C);
        m_out.rowLabels.assign(Index(m_out.V), std::vector<const CLigne*>(Index(m_out.R), nullptr));
        m_out.columnLabels.assign(Index(m_out.H), std::vector<const CLigne*>(Index(m_out.C), nullptr));
        m_out.base = 0.0;
    }

    // First* shift the data only when that Total exists and comes first. Total* place it at 0 or
    // at the last index and are used only when that Total is requested.
    int FirstLine() const { return m_in.rowTotal && m_in.totalBefore ? 1 : 0; }
    int FirstColumn() const { return m_in.columnTotal && m_in.totalBefore ? 1 : 0; }
    int TotalLine() const { return m_in.totalBefore ? 0 : m_out.R - 1; }
    int TotalColumn() const { return m_in.totalBefore ? 0 : m_out.C - 1; }

    // Row-major cell of block k.
    double& Cell(std::size_t block, int row, int column) {
        return m_out.blocks[block][Index(row) * Index(m_out.C) + Index(column)];
    }

    // The label is owned by m_out.labels. The returned pointer stays valid as the vector grows,
    // because the CLigne itself never moves.
    const CLigne* Keep(std::unique_ptr<CLigne> label) {
        m_out.labels.push_back(std::move(label));
        return m_out.labels.back().get();
    }

    const CLigne* Caption(const CQuestionEtendue& question, bool heading) {
        auto label = std::make_unique<CLigne>(question.GetCaption());
        label->heading = heading ? 1 : 0;
        return Keep(std::move(label));
    }

    // The caption line (or caption cell) and the modality labels of row question i; then its
    // cross with every column question.
    bool CrossRowQuestion(int i, int& line, std::string& error) {
        const ProfileLine rows = ProfileLine::Donner(m_engine, m_in.rowProfile, i);
        // A missing question writes nothing and leaves the cursor where it was.
        if (rows.question == nullptr)
            return true;
        const int s = rows.SelectedCount();
        m_out.rowLabels[0][Index(line)] = Caption(*rows.question, true);
        // Caption on its own line: the line reads missing in every block and is merged across the
        // data columns. Otherwise the caption cell sits at level 0 and is merged down over the s
        // modality lines.
        if (m_in.emptyLinePerQuestion) {
            for (std::size_t k = 0; k < m_out.blocks.size(); ++k)
                for (int column = 0; column < m_out.C; ++column)
                    Cell(k, line, column) = kMissing;
            m_out.columnMerges.SetFusion(m_out.H + line, m_out.V, Span(m_out.C - 1));
            ++line;
        } else {
            m_out.rowMerges.SetFusion(m_out.H + line, 0, Span(s - 1));
        }
        // With V = 1 the modalities share level 0 with the captions. With V = 2 they sit at level
        // 1.
        const std::size_t modalityLevel = m_in.emptyLinePerQuestion ? 0 : 1;
        for (int a = 0; a < s; ++a)
            m_out.rowLabels[modalityLevel][Index(line + a)] =
                Keep(std::make_unique<CLigne>(*rows.selected[Index(a)]));
        // Only the first row question writes the column captions and modality labels, since every
        // row question spans the same columns.
        if (!CrossWithColumns(rows, i == 0, line, error))
            return false;
        // Its Total column reads it once more, into the memory it now gives back.
        m_engine.ReleaseAnswers(*rows.question, m_in.level);
        // The cursor moves past the modality lines. The caption line, if any, was already counted
        // above.
        line += s;
        return true;
    }

    // The row question crossed with every column question at once, each pair's planes placed in
    // its columns.
    bool CrossWithColumns(const ProfileLine& rows, bool labelColumns, int line, std::string& error) {
        // Missing column questions are left out of crossed, so matrices and totals are indexed by
        // present pairs only, and the loop below must skip the same questions.
        std::vector<CMoteurTableau::CrossedColumn> crossed;
        for (const ProfileLine& columns : m_columns)
            if (columns.question != nullptr)
                crossed.push_back({columns.question, &columns.map});
        std::vector<std::vector<double>> matrices;
        std::vector<double> totals;
        if (!m_engine.CrossWithEach(*rows.question, rows.map, crossed, m_in.level, m_in.studyField,
                                    m_in.weighting, matrices, totals, error, &m_marks))
            return false;
        // The column cursor moves by t per pair inside PlacePair.
        int column = FirstColumn();
        std::size_t pair = 0;
        for (const ProfileLine& columns : m_columns) {
            if (columns.question == nullptr)
                continue;
            PlacePair(rows, columns, matrices[pair], totals[pair], labelColumns, line, column);
            ++pair;
        }
        return true;
    }

    void PlacePair(const ProfileLine& rows, const ProfileLine& columns, const std::vector<double>& matrix,
                   double total, bool labelColumns, int line, int& column) {
        const int s = rows.SelectedCount();
        const int t = columns.SelectedCount();
        std::vector<double> planes;
        m_engine.CalculerPourcentages(planes, matrix, s, rows.modalityCount, rows.signedMap,
                                      rows.totalPosition, t, columns.modalityCount, columns.signedMap,
                                      columns.totalPosition);
        // The base is the largest total over all pairs. It is shown in the corner Count cell.
        m_out.base = std::max(m_out.base, total);
        if (labelColumns)
            LabelColumns(columns, column);
        for (std::size_t k = 0; k < m_in.planeCodes.size(); ++k)
            for (int a = 0; a < s; ++a)
                for (int b = 0; b < t; ++b)
                    Cell(k, line + a, column + b) = PlaneValue(
                        planes, m_in.planeCodes[k], s, t, rows.sources[Index(a)], columns.sources[Index(b)]);
        column += t;
    }

    void LabelColumns(const ProfileLine& columns, int column) {
        const int t = columns.SelectedCount();
        m_out.columnLabels[0][Index(column)] = Caption(*columns.question, false);
        // The caption cell is merged across the question's t modality columns at header level 0.
        m_out.columnMerges.SetFusion(0, m_out.V + column, Span(t - 1));
        for (int b = 0; b < t; ++b)
            m_out.columnLabels[1][Index(column + b)] =
                Keep(std::make_unique<CLigne>(*columns.selected[Index(b)]));
    }

    // The Total line's label is merged across the V row-header columns, and the Total column's
    // label down the H column-header rows.
    void TotalLabels() {
        if (m_in.rowTotal) {
            const int line = TotalLine();
            if (m_in.rowTotalModality != nullptr)
                m_out.rowLabels[0][Index(line)] = Keep(std::make_unique<CLigne>(*m_in.rowTotalModality));
            m_out.columnMerges.SetFusion(m_out.H + line, 0, Span(m_out.V - 1));
        }
        if (m_in.columnTotal) {
            const int column = TotalColumn();
            if (m_in.columnTotalModality != nullptr)
                m_out.columnLabels[0][Index(column)] =
                    Keep(std::make_unique<CLigne>(*m_in.columnTotalModality));
            m_out.rowMerges.SetFusion(0, m_out.V + column, Span(m_out.H - 1));
        }
    }

    // The ten flat values of the chosen modalities of a question, counted over the units that
    // answered a pair of any cross (all units when none was crossed).
    bool CountOverMarkedUnits(const ProfileLine& question, std::vector<double>& values, std::string& error) {
        // Without marks for this level the filter is null and every unit is counted.
        const auto marks = m_marks.find(m_in.level);
        const std::vector<std::uint8_t>* filter = marks != m_marks.end() ? &marks->second : nullptr;
        std::vector<double> counts;
        double respondents = 0.0;
        double total = 0.0;
        if (!m_engine.CompterModalites(*question.question, counts, respondents, total, question.map,
                                       m_in.level, m_in.studyField, m_in.weighting, error, filter))
            return false;
        const int s = question.SelectedCount();
        m_engine.CalculerValeursTri(values, counts, respondents, total, s, question.modalityCount,
                                    question.map, question.totalPosition, question.nonResponsePosition);
        return true;
    }

    // Fills the Total line from each column question's flat values on side 1. The column cursor
    // advances as PlacePair's does, so the values line up with the crossed columns.
    bool FillTotalLine(std::string& error) {
        const int line = TotalLine();
        int column = FirstColumn();
        for (const ProfileLine& columns : m_columns) {
            if (columns.question == nullptr)
                continue;
            std::vector<double> values;
            if (!CountOverMarkedUnits(columns, values, error))
                return false;
            for (std::size_t k = 0; k < m_in.planeCodes.size(); ++k)
                for (int b = 0; b < columns.SelectedCount(); ++b)
                    Cell(k, line, column + b) =
                        TotalValue(values, columns.sources[Index(b)], m_in.planeCodes[k], kTotalLineSide);
            column += columns.SelectedCount();
        }
        return true;
    }

    // Fills the Total column from each row question, side 0. It skips the caption line as
    // CrossRowQuestion does, so each value meets its modality's line.
    bool FillTotalColumn(std::string& error) {
        const int column = TotalColumn();
        int line = FirstLine();
        for (int i = 0; i < m_in.rowProfile.GetCount(); ++i) {
            const ProfileLine rows = ProfileLine::Donner(m_engine, m_in.rowProfile, i);
            if (rows.question == nullptr)
                continue;
            if (m_in.emptyLinePerQuestion)
                ++line;
            std::vector<double> values;
            if (!CountOverMarkedUnits(rows, values, error))
                return false;
            for (std::size_t k = 0; k < m_in.planeCodes.size(); ++k)
                for (int a = 0; a < rows.SelectedCount(); ++a)
                    Cell(k, line + a, column) =
                        TotalValue(values, rows.sources[Index(a)], m_in.planeCodes[k], kTotalColumnSide);
            line += rows.SelectedCount();
        }
        return true;
    }

    // Where both Totals meet: the base, and percentages of 100.
    void FillCorner() {
        if (!m_in.rowTotal || !m_in.columnTotal)
            return;
        const int line = TotalLine();
        const int column = TotalColumn();
        for (std::size_t k = 0; k < m_in.planeCodes.size(); ++k) {
            double value = 0.0;
            switch (m_in.planeCodes[k]) {
            case CrossPlanes::kCount:
                value = m_out.base;
                break;
            case CrossPlanes::kRowPercentage:
            case CrossPlanes::kColumnPercentage:
            case CrossPlanes::kTotalPercentage:
                value = kHundred;
                break;
            case CrossPlanes::kMark:
            case CrossPlanes::kExpectedCount:
            case CrossPlanes::kTestValue:
            case CrossPlanes::kAffinity:
                break;
            default:
                value = kMissing;
                break;
            }
            Cell(k, line, column) = value;
        }
    }

    CMoteurTableau& m_engine;
    const Entrees& m_in;
    ResultatsProfils& m_out;
    std::vector<ProfileLine> m_columns;
    CMoteurTableau::MarquesRepondants m_marks;
};

} // namespace

bool CroiserProfils(CMoteurTableau& engine, const Entrees& in, ResultatsProfils& out, std::string& error) {
    // Clearing first means nothing from an earlier result remains once this one is built.
    LibererResultatsProfils(out);
    // Each question read and the weights built once for the whole profile.
    const CMoteurTableau::RequestScope scope(engine);
    Builder builder(engine, in, out);
    if (builder.Build(error))
        return true;
    LibererResultatsProfils(out);
    return false;
}

void LibererResultatsProfils(ResultatsProfils& results) {
    // Assigning a fresh value drops the blocks, the merges and the owned labels at once.
    results = ResultatsProfils{};
}

// Returns the flat value index a plane's Total cell shows on the given side, or -1 for a plane
// with no such value or a code outside the planes. For example, row percentage gives 1 on the
// Total line and 9 on the Total column.
int DonnerValeursTotal(int plane, int side) {
    // By plane: the value on the Total line, then on the Total column.
    constexpr int kCountValue = 0;
    constexpr int kPercentageValue = 1;
    constexpr int kTotalValue = 9;
    struct Row {
        int line;
        int column;
    };
    static constexpr std::array<Row, CrossPlanes::kPlaneCount> kValues{{
        {kCountValue, kCountValue},           // count
        {kPercentageValue, kTotalValue},      // row percentage
        {kTotalValue, kPercentageValue},      // column percentage
        {kPercentageValue, kPercentageValue}, // total percentage
        {kTotalValue, kTotalValue},           // significance mark
        {-1, -1},                             // expected count
        {-1, -1},                             // test value
        {kTotalValue, kTotalValue},           // affinity
    }};
    if (plane < 0 || plane >= CrossPlanes::kPlaneCount)
        return -1;
    const Row& row = kValues[Index(plane)];
    return side == kTotalLineSide ? row.line : row.column;
}

} // namespace CroisementProfils
