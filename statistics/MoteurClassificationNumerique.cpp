/*
 * Supplies the numeric table's part of the hierarchical classification: an item's centre is the
 * mean of its rows' active values, and a distance is the square root of a weighted squared
 * difference whose weights are computed from the columns' standard deviations. Initialiser fills
 * the means and weights that every distance below reads, so it must run before them; the start
 * typology is built on the same table.
 */
#include "statistics/MoteurClassificationNumerique.h"

#include <cmath>
#include <cstddef>

#include "app/StringTable.h"
#include "statistics/CentresMobilesNumerique.h"
#include "statistics/NumericKernels.h"
#include "statistics/ProfileDistances.h"
#include "statistics/SommeLignes.h"

CMoteurClassificationNumerique::CMoteurClassificationNumerique(int n, int nColActives, int nColIllustratives,
                                                               const double* tableau)
    : CMoteurClassification(n, nColActives, nColIllustratives), m_tableau(tableau) {}

const double* CMoteurClassificationNumerique::Ligne(int row) const {
    // A row holds its active then its illustrative values, so the stride counts both; the size_t
    // product keeps a large table from overflowing int.
    return m_tableau + static_cast<std::size_t>(row) * static_cast<std::size_t>(m_nbColActives + m_nbColIllustratives);
}

bool CMoteurClassificationNumerique::Initialiser() {
    // The means and deviations cover the illustrative columns too; failure means a column of
    // finite values gave a non-finite mean or deviation.
    if (!MoyennesEcartsTypes(m_moyennes, m_ecartsTypes, m_tableau, m_nbLignes, m_nbColActives + m_nbColIllustratives)) {
        Refuser(Message(StringTable::kValeursTropGrandes));
        return false;
    }
    // Only the first nColActives deviations give weights.
    m_poids = PoidsReduction(m_ecartsTypes, m_nbColActives);
    return true;
}

std::unique_ptr<CCentresMobiles> CMoteurClassificationNumerique::CreerTypologie() const {
    return std::make_unique<CCentresMobilesNumerique>(m_nbLignes, 0, m_nbColActives, m_nbColIllustratives, m_tableau);
}

void CMoteurClassificationNumerique::CentreLigne(int row, double* centre) const {
    const double* cells = Ligne(row);
    for (int j = 0; j < m_nbColActives; ++j)
        centre[j] = cells[j];
}

void CMoteurClassificationNumerique::CentreGroupe(const std::vector<std::int32_t>& membres, double* centre) const {
    SommeLignes(centre, membres, m_tableau, m_nbColActives + m_nbColIllustratives, m_nbColActives);
    const double count = static_cast<double>(membres.size());
    for (int j = 0; j < m_nbColActives; ++j)
        centre[j] /= count;
}

void CMoteurClassificationNumerique::FusionnerCentres(double* ci, double ni, const double* cj, double nj) const {
    // A mean weighted by size: ni = 2, ci = 1, nj = 1, cj = 4 gives (2 + 4) / 3 = 2.
    for (int j = 0; j < m_nbColActives; ++j)
        ci[j] = (ni * ci[j] + nj * cj[j]) / (ni + nj);
}

// The masses are not used.
double CMoteurClassificationNumerique::Distance(const double* ci, double, const double* cj, double) const {
    return std::sqrt(CarreDistanceReduite(ci, cj, m_poids.data(), m_nbColActives));
}

double CMoteurClassificationNumerique::DistanceCentreGeneral(int row) const {
    // The row's distance to the mean of all rows.
    return std::sqrt(CarreDistanceReduite(Ligne(row), m_moyennes.data(), m_poids.data(), m_nbColActives));
}

double CMoteurClassificationNumerique::DistanceCentreGeneralCentre(const double* centre, double) const {
    return std::sqrt(CarreDistanceReduite(centre, m_moyennes.data(), m_poids.data(), m_nbColActives));
}
