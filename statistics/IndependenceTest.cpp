/*
 * Drives the independence window for a pair of closed questions. It holds each side's selected
 * modalities, runs the test through IndependenceCrossing, and turns the result into the verdict,
 * colour and per-tab planes the window shows. Calculer must succeed before the tabs hold figures:
 * it stores the crossing and the population it ran on, then MakeTexts and MakePlanes derive the
 * rest from that crossing. TableauOnglet and TraitementOnglet read the stored planes and
 * population, so both reflect the last successful calculation rather than the context's current
 * settings. SetModalites only replaces a side's list, and the figures follow at the next Calculer.
 */
#include "statistics/IndependenceTest.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/Calcul.h"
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
#include "tabulation/Traitement.h"

namespace {

// The plane of the cross each tab shows, by tab; the contributions are no plane of the cross, but
// computed from two of them. A cross-list calculation's code names the plane it shows.
constexpr int kSansPlan = -1;
// Entry k is the plane of tab k, so the entries follow the tab order. kSansPlan marks the
// contributions tab, which MakePlanes computes instead of copying a plane.
constexpr int kPlanOnglet[IndependenceTest::kOngletCount] = {
    CrossPlanes::kCount, CrossPlanes::kRowPercentage, CrossPlanes::kColumnPercentage, kSansPlan,
    CrossPlanes::kExpectedCount};

// The question's modalities and the side's Total, less those the analyst left unselected.
IndependenceTest::Modalites InitialModalities(CContexteEtude& context, CQuestionEtendue& question, int side) {
    IndependenceTest::Modalites modalities;
    question.DonnerModalites(modalities, true);
    // The side's Total, when the context has one, is appended last as a copy.
    if (const CModaliteEtendue* total = context.DonnerModaliteTotal(side))
        modalities.push_back(std::make_unique<CModaliteEtendue>(*total));
    // Filtering comes after the Total is appended, so an unselected Total is dropped like any
    // unselected modality.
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
    // Returns 1 for the row-profile, column-profile and contribution tabs and 0 for the others.
    // TableauOnglet sets this value as the mark of every column.
    return onglet == kProfilsLignes || onglet == kProfilsColonnes || onglet == kContribution ? 1 : 0;
}

// The weighted count of the cells outside the Totals.
double IndependenceTest::Effectif() const {
    // Before any calculation this plane is empty, and the bounds check below makes the count 0.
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
    // Clipped to both the getter's count and the modality list, so a list changed by SetModalites
    // since the last calculation never indexes past either.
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
    // The stride is the full column count of the planes, not the clipped one, because each plane
    // is laid out as lignes × colonnes.
    const std::size_t stride = static_cast<std::size_t>(GetColonnes());
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const std::size_t cell = static_cast<std::size_t>(i) * stride + static_cast<std::size_t>(j);
            // Cells past the end of the plane, as before any calculation, show 0.
            table->SetValeur(i, j, cell < plane.size() ? plane[cell] : 0.0);
        }
    table->title = TitreOnglet(onglet);
    // The base is the weighted count outside the Totals, whatever the tab.
    table->base = Effectif();
    return table;
}

std::string IndependenceTest::TitreOnglet(int onglet) const {
    const std::string crossing = StringTable::Format(
        Message(StringTable::kNomTableauCroise, {m_rowQuestion.GetCaption(), m_columnQuestion.GetCaption()}));
    // The tab's name is looked up at kOngletEffectif + onglet, so these string identifiers must
    // follow the tab order.
    return crossing + " - " + StringTable::Text(StringTable::kOngletEffectif + onglet);
}

std::unique_ptr<CTraitement> IndependenceTest::TraitementOnglet(int onglet) const {
    // There is no request before a successful Calculer, because the request reuses the population
    // the figures were computed on.
    if (onglet < 0 || onglet >= kOngletCount || !m_computedOn)
        return nullptr;
    std::vector<std::unique_ptr<CCalcul>> calculations;
    m_context.DonnerCalculsCroises(calculations);
    // Only the context's cross calculations whose code names this tab's plane are kept, and of
    // those only the first. When none matches, there is no request.
    std::erase_if(calculations,
                  [onglet](const auto& calculation) { return calculation->code != kPlanOnglet[onglet]; });
    if (calculations.empty())
        return nullptr;
    calculations.resize(1);
    auto request = std::make_unique<CTraitement>();
    request->type = CTraitement::kTriCroise;
    request->DefinirModalitesAxe(&m_rowQuestion, m_rows, CTraitement::kLignes);
    request->DefinirModalitesAxe(&m_columnQuestion, m_columns, CTraitement::kColonnes);
    request->SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeFermee);
    request->SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeFermee);
    request->SetCalculsLignes(calculations);
    // The level, study field and weighting come from m_computedOn, not from the current context,
    // so the request reproduces the figures the tab shows.
    request->level = m_computedOn->level;
    request->studyFieldId = m_computedOn->studyField;
    request->studyFieldName = m_computedOn->studyFieldName;
    request->weightingId = m_computedOn->weighting;
    request->weightingName = m_computedOn->weightingName;
    request->title = TitreOnglet(onglet);
    return request;
}

bool IndependenceTest::Calculer() {
    // Both questions of one committed state of the file.
    const OneStateScope oneState(m_context);
    // A non-zero refusal id means the two questions cannot be read from one state. Its text
    // becomes the error, and the previous results stay.
    if (oneState.Refusal().id != 0) {
        m_error = StringTable::Format(oneState.Refusal());
        return false;
    }
    CMoteurTableau engine(m_context);
    IndependenceCrossing crossing;
    std::string error;
    // Each side goes in as a one-line profile of its selected modalities and is crossed on the
    // context's current level, study field and weighting.
    if (!IndependenceCrossing::Croiser(engine, OneLine(m_rowQuestion, m_rows), 0, OneLine(m_columnQuestion, m_columns),
                                       0, m_context.currentLevel, m_context.universeCode, m_context.weightingCode,
                                       crossing, error)) {
        // On failure only m_error changes; the last crossing, texts and planes remain.
        m_error = error;
        return false;
    }
    m_error.clear();
    m_crossing = std::move(crossing);
    // Recorded together with the crossing so that TraitementOnglet can later rebuild the same
    // table.
    m_computedOn = Population{m_context.currentLevel, m_context.universeCode, m_context.universeLabel,
                              m_context.weightingCode, m_context.weightingLabel};
    // Both of these read m_crossing, so they must follow its assignment.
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
    // probabilite is the distribution function at khiDeux, so the risk is its complement. A value
    // of 0.1 or less (a risk of 90% or more) gives kVert, a value above 0.9 (a risk under 10%)
    // gives kRouge, and anything in between gives kNoir.
    if (crossing.probabilite <= 0.1)
        return kVert;
    return crossing.probabilite > 0.9 ? kRouge : kNoir;
}

void IndependenceTest::MakeTexts() {
    const double chiSquare = m_crossing.khiDeux;
    // A missing chi-square shows as an empty text rather than as the missing value.
    m_chiSquareText = chiSquare == kValeurManquante ? std::string() : DecimalSeparator::ShowG(chiSquare);
    // This is 0 when there is no test.
    m_degreesOfFreedom = static_cast<unsigned>(m_crossing.degresLibertes);
    m_verdict = Verdict(m_crossing);
    m_colour = Couleur(m_crossing);
}

void IndependenceTest::MakePlanes() {
    for (int onglet = 0; onglet < kOngletCount; ++onglet) {
        const int plane = kPlanOnglet[onglet];
        // The contributions tab takes Contributions(); every other tab copies its plane, which is
        // all zeros when the crossing holds none.
        m_planes[static_cast<std::size_t>(onglet)] =
            plane == kSansPlan ? m_crossing.Contributions() : m_crossing.Plan(plane);
    }
}
