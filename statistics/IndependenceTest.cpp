#include "statistics/IndependenceTest.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/ContexteEtude.h"
#include "app/DecimalSeparator.h"
#include "app/Ligne.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "app/OneStateScope.h"
#include "app/StringTable.h"
#include "tabulation/CellFormatter.h"
#include "tabulation/CrossPlanes.h"
#include "tabulation/FonctionsStatistiques.h"
#include "tabulation/MoteurTableau.h"
#include "tabulation/Profil.h"
#include "tabulation/Tableau.h"

namespace {

// The question's modalities and the side's Total, less those the analyst left unselected.
IndependenceTest::Modalites InitialModalities(CContexteEtude& context, CQuestionEtendue& question, int side) {
    IndependenceTest::Modalites modalities;
    question.DonnerModalites(modalities, true);
    if (const CModaliteEtendue* total = context.DonnerModaliteTotal(side))
        modalities.push_back(std::make_unique<CModaliteEtendue>(*total));
    std::erase_if(modalities, [](const auto& modality) { return !modality->selected; });
    return modalities;
}

CProfil OneLine(CQuestionEtendue& question, const IndependenceTest::Modalites& modalities) {
    CProfil profile;
    profile.Add(&question, modalities);
    return profile;
}

} // namespace

IndependenceTest::IndependenceTest(CContexteEtude& context, CQuestionEtendue& rowQuestion,
                                   CQuestionEtendue& columnQuestion)
    : m_context(context), m_rowQuestion(rowQuestion), m_columnQuestion(columnQuestion),
      m_rows(InitialModalities(context, rowQuestion, kLignes)),
      m_columns(InitialModalities(context, columnQuestion, kColonnes)), m_planes(kOngletCount) {}

void IndependenceTest::SetModalites(int side, Modalites modalities) {
    (side == kLignes ? m_rows : m_columns) = std::move(modalities);
}

int IndependenceTest::DonnerMarqueur(int onglet) {
    return onglet == kProfilsLignes || onglet == kProfilsColonnes || onglet == kContribution ? 1 : 0;
}

// The weighted count of the cells outside the Totals.
double IndependenceTest::Effectif() const {
    const std::vector<double>& counts = m_planes[kEffectif];
    double total = 0.0;
    for (int i = 0; i < GetLignes(); ++i)
        for (int j = 0; j < GetColonnes(); ++j) {
            const std::size_t cell = static_cast<std::size_t>(i) * static_cast<std::size_t>(GetColonnes()) +
                                     static_cast<std::size_t>(j);
            if (i != m_crossing.ligneTotal && j != m_crossing.colonneTotal && cell < counts.size())
                total += counts[cell];
        }
    return total;
}

std::unique_ptr<CTableau> IndependenceTest::TableauOnglet(int onglet) const {
    if (onglet < 0 || onglet >= kOngletCount)
        return nullptr;
    const int rows = std::min(GetLignes(), static_cast<int>(m_rows.size()));
    const int columns = std::min(GetColonnes(), static_cast<int>(m_columns.size()));
    auto table = std::make_unique<CTableau>(1, 1, rows, columns, CTableauBase::kMarqueParColonne);
    for (int i = 0; i < rows; ++i) {
        const CLigne label(*m_rows[static_cast<std::size_t>(i)]);
        table->SetLibelleLigne(0, i, &label);
    }
    for (int j = 0; j < columns; ++j) {
        const CLigne label(*m_columns[static_cast<std::size_t>(j)]);
        table->SetLibelleColonne(0, j, &label);
        table->SetMarque(j, static_cast<std::uint16_t>(DonnerMarqueur(onglet)));
    }
    const std::vector<double>& plane = m_planes[static_cast<std::size_t>(onglet)];
    const std::size_t stride = static_cast<std::size_t>(GetColonnes());
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const std::size_t cell = static_cast<std::size_t>(i) * stride + static_cast<std::size_t>(j);
            table->SetValeur(i, j, cell < plane.size() ? plane[cell] : 0.0);
        }
    const std::string crossing = StringTable::Format(
        Message(StringTable::kNomTableauCroise, {m_rowQuestion.GetCaption(), m_columnQuestion.GetCaption()}));
    table->title = crossing + " - " + StringTable::Text(StringTable::kOngletEffectif + onglet);
    table->base = Effectif();
    return table;
}

bool IndependenceTest::Calculer() {
    // Both questions of one committed state of the file.
    const OneStateScope oneState(m_context);
    if (oneState.Refusal().id != 0) {
        m_error = StringTable::Format(oneState.Refusal());
        return false;
    }
    CMoteurTableau engine(m_context);
    IndependenceCrossing crossing;
    std::string error;
    if (!IndependenceCrossing::Croiser(engine, OneLine(m_rowQuestion, m_rows), 0, OneLine(m_columnQuestion, m_columns),
                                       0, m_context.currentLevel, m_context.universeCode, m_context.weightingCode,
                                       crossing, error)) {
        m_error = error;
        return false;
    }
    m_error.clear();
    m_crossing = std::move(crossing);
    MakeTexts();
    MakePlanes();
    return true;
}

std::string IndependenceTest::Verdict(const IndependenceCrossing& crossing) {
    // Fewer than two non-empty modalities on a side: nothing to reject, so no risk to give.
    if (!crossing.EstTestable())
        return StringTable::Format(Message(StringTable::kTestIndependanceImpossible));
    return StringTable::Format(Message(StringTable::kVerdictIndependance, {CellFormatter::NumberText(crossing.Risque(), 1)}));
}

std::uint32_t IndependenceTest::Couleur(const IndependenceCrossing& crossing) {
    if (!crossing.EstTestable())
        return kNoir;
    if (crossing.probabilite <= 0.1)
        return kVert;
    return crossing.probabilite > 0.9 ? kRouge : kNoir;
}

void IndependenceTest::MakeTexts() {
    const double chiSquare = m_crossing.khiDeux;
    m_chiSquareText = chiSquare == kValeurManquante ? std::string() : DecimalSeparator::ShowG(chiSquare);
    m_degreesOfFreedom = static_cast<unsigned>(m_crossing.degresLibertes);
    m_verdict = Verdict(m_crossing);
    m_colour = Couleur(m_crossing);
}

void IndependenceTest::MakePlanes() {
    m_planes[kEffectif] = m_crossing.Plan(CrossPlanes::kCount);
    m_planes[kProfilsLignes] = m_crossing.Plan(CrossPlanes::kRowPercentage);
    m_planes[kProfilsColonnes] = m_crossing.Plan(CrossPlanes::kColumnPercentage);
    m_planes[kEffectifIndependance] = m_crossing.Plan(CrossPlanes::kExpectedCount);
    m_planes[kContribution] = m_crossing.Contributions();
}
