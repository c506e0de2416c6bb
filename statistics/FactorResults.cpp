/*
 * Keeps the results of one factor analysis, either a principal component analysis or a
 * correspondence analysis, tagged by m_kind, and serves them to the window's tables and maps.
 * SetAcp and SetCorrespondances first empty both result sets, then move the new results in, set
 * the kind and only then blank the points of weight 0, because that blanking picks its tables by
 * the kind. Every accessor dispatches on EstAcp. Per-axis values come from CMappingSource, which
 * takes one column out of a points × axes table.
 */
#include "statistics/FactorResults.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "statistics/MappingSource.h"
#include "tabulation/FonctionsStatistiques.h"

namespace {
const std::vector<double> kNone;
// One heading per value of an eigenvalue row, in the table's order.
const char* const kEigenvalueHeadings[] = {"Valeur propre", "Information", "Information cumulée"};

// The rows of a points × axes table whose point weighs nothing take the missing value. A table
// may cover the first points only (the contributions of the active ones).
void EffacerSansPoids(std::vector<double>& table, const std::vector<double>& poids, int axes) {
    // A width of 0 would divide the table size by zero just below.
    if (axes <= 0)
        return;
    const auto width = static_cast<std::size_t>(axes);
    // Only whole rows that have a weight are blanked: contributions of 5 active points out of 8,
    // on 2 axes, hold 10 values, so points = min(8, 10 / 2) = 5.
    const std::size_t points = std::min(poids.size(), table.size() / width);
    for (std::size_t i = 0; i < points; ++i)
        if (poids[i] == 0.0)
            std::fill_n(table.begin() + static_cast<std::ptrdiff_t>(i * width), width, kValeurManquante);
}
} // namespace

void FactorResults::Vider() {
    // Both result sets are reset, not only the current one, so a later Set of the other kind
    // leaves nothing of this run behind.
    m_kind = Kind::kNone;
    m_acp = ResultatsAcp();
    m_ca = ResultatsCorrespondances();
}

void FactorResults::SetAcp(ResultatsAcp results) {
    Vider();
    m_acp = std::move(results);
    m_kind = Kind::kAcp;
    EffacerPointsSansPoids();
}

void FactorResults::SetCorrespondances(ResultatsCorrespondances results) {
    Vider();
    m_ca = std::move(results);
    m_kind = Kind::kCorrespondances;
    EffacerPointsSansPoids();
}

void FactorResults::EffacerPointsSansPoids() {
    if (EstAcp()) {
        for (std::vector<double>* table : {&m_acp.coordonneesLignes, &m_acp.qualitesLignes, &m_acp.contributionsLignes})
            EffacerSansPoids(*table, m_acp.poidsLignes, m_acp.axes);
        // The rows of the correlation table are the variables, so they follow the column weights.
        EffacerSansPoids(m_acp.correlations, m_acp.poidsColonnes, m_acp.axes);
        return;
    }
    for (std::vector<double>* table : {&m_ca.coordonneesLignes, &m_ca.qualitesLignes, &m_ca.contributionsLignes})
        EffacerSansPoids(*table, m_ca.poidsLignes, m_ca.axes);
    for (std::vector<double>* table :
         {&m_ca.coordonneesColonnes, &m_ca.qualitesColonnes, &m_ca.contributionsColonnes})
        EffacerSansPoids(*table, m_ca.poidsColonnes, m_ca.axes);
}

int FactorResults::Axes() const { return EstAcp() ? m_acp.axes : m_ca.axes; }
int FactorResults::Lignes() const { return EstAcp() ? m_acp.lignes : m_ca.lignes; }
int FactorResults::LignesActives() const { return EstAcp() ? m_acp.lignesActives : m_ca.lignesActives; }
int FactorResults::Colonnes() const { return EstAcp() ? m_acp.variables : m_ca.colonnes; }
int FactorResults::ColonnesActives() const { return EstAcp() ? m_acp.variablesActives : m_ca.colonnesActives; }

const std::vector<double>& FactorResults::ValeursPropres() const {
    return EstAcp() ? m_acp.valeursPropres : m_ca.valeursPropres;
}

int FactorResults::NombreValeursPropres() const {
    // Three values per eigenvalue row: 12 values give 4 rows.
    return static_cast<int>(ValeursPropres().size() / 3);
}

const std::vector<double>& FactorResults::CoordonneesLignes() const {
    return EstAcp() ? m_acp.coordonneesLignes : m_ca.coordonneesLignes;
}

const std::vector<double>& FactorResults::CoordonneesColonnes() const {
    return EstAcp() ? m_acp.correlations : m_ca.coordonneesColonnes;
}

std::vector<double> FactorResults::Coordonnees(int ensemble, int axe) const {
    if (!Existe())
        return {};
    if (ensemble == kLignes)
        return CMappingSource::ColonneResultats(CoordonneesLignes(), Lignes(), Axes(), axe);
    if (ensemble == kColonnes)
        return CMappingSource::ColonneResultats(CoordonneesColonnes(), Colonnes(), Axes(), axe);
    // A set other than kLignes or kColonnes has no values.
    return {};
}

std::vector<double> FactorResults::Qualites(int ensemble, int axe) const {
    if (!Existe())
        return {};
    if (ensemble == kLignes)
        return CMappingSource::ColonneResultats(EstAcp() ? m_acp.qualitesLignes : m_ca.qualitesLignes, Lignes(),
                                                Axes(), axe);
    // The variables of a principal component analysis have no quality, so the answer is then
    // empty.
    if (ensemble == kColonnes && !EstAcp())
        return CMappingSource::ColonneResultats(m_ca.qualitesColonnes, Colonnes(), Axes(), axe);
    return {};
}

std::vector<double> FactorResults::Contributions(int ensemble, int axe) const {
    if (!Existe())
        return {};
    // The active count goes with the total so that the points past the active ones can be told
    // apart from them.
    if (ensemble == kLignes)
        return CMappingSource::ColonneContributions(EstAcp() ? m_acp.contributionsLignes : m_ca.contributionsLignes,
                                                    LignesActives(), Lignes(), Axes(), axe);
    if (ensemble == kColonnes && !EstAcp())
        return CMappingSource::ColonneContributions(m_ca.contributionsColonnes, ColonnesActives(), Colonnes(), Axes(),
                                                    axe);
    return {};
}

std::string FactorResults::EnTeteValeursPropres(int index) {
    // An index outside 0 .. 2 gives an empty heading.
    if (index < 0 || index >= static_cast<int>(std::size(kEigenvalueHeadings)))
        return {};
    return kEigenvalueHeadings[index];
}
