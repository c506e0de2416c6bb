/*
 * Builds a table of crossed mean profiles and hands it to AssemblerTableaux. The faults of both
 * profiles are checked first, and a request that DecouperProfils splits stops there. Each selected
 * modality of each closed row question becomes one row, and each numeric column question becomes
 * one column. The engine's per-modality mean records fill one R x C block per calculation line. An
 * optional last row takes its values from each numeric question's own statistics, and MeanProfile
 * keeps the labels and merges alive until assembly copies them.
 */
#include "tabulation/ExecuteurTraitement.h"

#include "app/Calcul.h"
#include "app/ContexteEtude.h"
#include "app/Ligne.h"
#include "app/QuestionEtendue.h"
#include "tabulation/Fusion.h"
#include "tabulation/LignesRepetees.h"
#include "tabulation/MoteurTableau.h"
#include "tabulation/NumericStatistics.h"
#include "tabulation/ProfileChecks.h"
#include "tabulation/ProfileLine.h"
#include "tabulation/ValeursDerivees.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Crossed mean profiles: each numeric question of the column profile within each modality of each
// closed question of the row profile, one block per calculation line (mean, deviation, numbers of
// answers...). Rows are headed on two levels (question, modality); the Total row, when asked,
// comes last whatever the place of Totals elsewhere, and holds the statistics of every value of
// each numeric question.

namespace {

using Calculs = CTraitement::Calculs;
using NiveauxLibelles = CExecuteurTraitement::NiveauxLibelles;

constexpr double kMissing = CTableauBase::kValeurManquante;
constexpr int kRecord = NumericStatistics::kMeanRecordSize;

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

// Clamps the extra span of a merge to 0..65535, so Span(-1) is 0 for a question with no selected
// modality.
std::uint16_t Span(int further) { return static_cast<std::uint16_t>(std::clamp(further, 0, 0xFFFF)); }

// Entry `kind` of a mean-table record; a kind the record does not have shows no value.
double RecordValue(std::span<const double> records, int row, std::int32_t kind) {
    if (kind < 0 || kind >= kRecord)
        return kMissing;
    // Records are kRecord doubles long and laid end to end, so row 2, kind 3 reads entry 2 *
    // kRecord + 3; past the end it shows no value.
    const std::size_t at = Index(row) * Index(kRecord) + Index(kind);
    return at < records.size() ? records[at] : kMissing;
}

// What the Total row shows of a mean-table kind, from the statistics of all the values: the
// kinds 0 to 9 are the same entries there; the significance of a Total is none.
double TotalValue(const NumericStatistics::Statistics& statistics, std::int32_t kind) {
    // Only kinds below kMeanMark exist in the statistics; every other kind shows no value.
    if (kind < 0 || kind >= NumericStatistics::kMeanMark)
        return kMissing;
    return statistics[Index(kind)];
}

// Blocks are row-major, R x C each, one per calculation line. The label arrays point into
// `labels`, so they stay valid only while this object lives.
struct MeanProfile {
    int R = 0;
    int C = 0;
    std::vector<std::vector<double>> blocks;
    std::vector<std::unique_ptr<CLigne>> labels;
    NiveauxLibelles rowLabels;
    NiveauxLibelles columnLabels;
    CFusion rowMerges;
    CFusion columnMerges;
    // The largest count total met across all the questions.
    double base = 0.0;

    double& Cell(std::size_t block, int row, int column) {
        return blocks[block][Index(row) * Index(C) + Index(column)];
    }
    const CLigne* Keep(std::unique_ptr<CLigne> label) {
        labels.push_back(std::move(label));
        return labels.back().get();
    }
};

} // namespace

// The faults of both axes are gathered so that they show together; a refusal makes no table.
void CExecuteurTraitement::CalculerProfilsCroisesMoyenne(std::unique_ptr<CTraitement> request) {
    std::vector<Message> faults = ProfileChecks::FaultsOf(
        GetContexte(), request->GetProfilAxe(CTraitement::kLignes), CTraitement::kAxeProfilFermees);
    const std::vector<Message> columnFaults = ProfileChecks::FaultsOf(
        GetContexte(), request->GetProfilAxe(CTraitement::kColonnes), CTraitement::kAxeProfilNumeriques);
    faults.insert(faults.end(), columnFaults.begin(), columnFaults.end());
    if (!ProfileChecks::ShowFaults(GetContexte().GetUserInterface(), faults))
        return;
    // When true, the request has been split and freed, so it must not be read after this.
    if (DecouperProfils(request, CTraitement::kProfilsCroisesMoyenne))
        return;
    // Separators are removed so that q and j index questions only.
    CProfil rows(*request->GetProfilAxe(CTraitement::kLignes));
    rows.RemoveSeparators();
    CProfil numerics(*request->GetProfilAxe(CTraitement::kColonnes));
    numerics.RemoveSeparators();
    Calculs calculations;
    CCalcul::CopierTableau(calculations, request->GetCalculsLignes());
    const bool withTotal = request->GetTotalAxe(CTraitement::kLignes) != 0;

    // One column-header level (the numeric caption) and two row-header levels (question, then
    // modality).
    constexpr int H = 1;
    constexpr int V = 2;
    MeanProfile table;
    // With a Total, one more row is added at the end.
    table.R = rows.GetNbreModalitesTotal() + (withTotal ? 1 : 0);
    table.C = numerics.GetCount();
    table.blocks.assign(calculations.size(), std::vector<double>(Index(table.R) * Index(table.C), 0.0));
    table.rowLabels.assign(V, std::vector<const CLigne*>(Index(table.R), nullptr));
    table.columnLabels.assign(H, std::vector<const CLigne*>(Index(table.C), nullptr));
    table.rowMerges = CFusion(H, V, table.R, table.C);
    table.columnMerges = CFusion(H, V, table.R, table.C);

    CMoteurTableau engine(GetContexte());
    const CMoteurTableau::RequestScope scope(engine);
    // The row of the current question's first modality; it advances by that question's selected
    // count.
    int first = 0;
    for (int q = 0; q < rows.GetCount(); ++q) {
        const ProfileLine line = ProfileLine::Donner(engine, rows, q);
        const int s = line.SelectedCount();
        table.rowLabels[0][Index(first)] = table.Keep(std::make_unique<CLigne>(line.question->GetCaption()));
        // Merge rows count after the H header rows. For example, with first 4 and 3 modalities,
        // the caption at row 5 spans 2 further rows.
        table.rowMerges.SetFusion(H + first, 0, Span(s - 1));
        for (int a = 0; a < s; ++a)
            table.rowLabels[1][Index(first + a)] =
                table.Keep(std::make_unique<CLigne>(*line.selected[Index(a)]));
        for (int j = 0; j < numerics.GetCount(); ++j) {
            std::vector<double> records;
            double total = 0.0;
            std::string error;
            if (!engine.CalculerMoyennesModalites(*line.question, *numerics.GetQuestion(j), records, total,
                                                  line.map, request->level, request->studyFieldId,
                                                  request->weightingId, error)) {
                // Labels already kept are freed with the table, and no table is made.
                SignalerErreur(error);
                return;
            }
            // The records are placed after the modality map and then get repeated lines copied in;
            // row a is read as the a-th selected modality.
            std::vector<double> placed;
            ValeursDerivees::PlacerLignesStatistiques(placed, records, s, line.modalityCount, line.map,
                                                      line.totalPosition);
            LignesRepetees::RecopierLignes(placed, kRecord, line.sources);
            for (std::size_t k = 0; k < calculations.size(); ++k)
                for (int a = 0; a < s; ++a)
                    table.Cell(k, first + a, j) = RecordValue(placed, a, calculations[k]->code);
            table.base = std::max(table.base, total);
        }
        first += s;
    }
    if (withTotal) {
        // The Total row is always the last one, R - 1.
        const int last = table.R - 1;
        for (int j = 0; j < numerics.GetCount(); ++j) {
            NumericStatistics::Statistics statistics{};
            double totalWeight = 0.0;
            std::string error;
            if (!engine.CalculerStatistiquesQuestion(*numerics.GetQuestion(j), request->level,
                                                     request->studyFieldId, request->weightingId, statistics,
                                                     totalWeight, error)) {
                SignalerErreur(error);
                return;
            }
            for (std::size_t k = 0; k < calculations.size(); ++k)
                table.Cell(k, last, j) = TotalValue(statistics, calculations[k]->code);
        }
        // Without a total modality in the context, the label stays null, which shows as empty.
        if (const CModaliteEtendue* total = GetContexte().DonnerModaliteTotal(CTraitement::kLignes))
            table.rowLabels[0][Index(last)] = table.Keep(std::make_unique<CLigne>(*total));
        // The Total label spans both row-header levels, V - 1 = 1 further.
        table.columnMerges.SetFusion(H + last, 0, Span(V - 1));
    }
    for (int j = 0; j < numerics.GetCount(); ++j)
        table.columnLabels[0][Index(j)] =
            table.Keep(std::make_unique<CLigne>(numerics.GetQuestion(j)->GetCaption()));
    // One marker per calculation line, in the same order as the blocks.
    std::vector<std::uint16_t> markers;
    for (const auto& calculation : calculations)
        markers.push_back(ValeursDerivees::MarqueCalculMoyenne(calculation->code));
    // The assembly copies the labels, so `table` can release them when this function returns.
    AssemblerTableaux(std::move(request), table.blocks, H, table.R, V, table.C, table.rowLabels,
                      table.columnLabels, calculations, table.rowMerges, table.columnMerges, markers,
                      table.base);
}
