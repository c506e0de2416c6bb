/*
 * Principal component analysis of a row-major table of doubles: active rows first, then
 * illustrative ones, and active variables first, then illustrative ones. Calculer takes means and
 * standard deviations over the active rows, accumulates the correlation matrix of the active
 * variables from standardised rows, and diagonalises it. DonnerResultats, usable only after
 * Calculer succeeds, projects every row on the axes. It also derives each variable's correlation
 * with the axes, using those same means and deviations.
 */
#include "statistics/Acp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/StringTable.h"
#include "statistics/NumericKernels.h"
#include "statistics/RowMajor.h"

namespace {
using Index = std::size_t;
// Rows summed between two reports of progress.
constexpr int kLignesParRapport = 65536;
} // namespace

CAcp::CAcp(int n, int nIllustratifs, int p, int q, const double* tableau)
    : m_n(n), m_nIllustratifs(nIllustratifs), m_p(p), m_q(q), m_tableau(tableau) {}

double CAcp::Cell(int i, int j) const { return m_tableau[At(i, j, m_p + m_q)]; }

// A zero deviation has a zero inverse, so a constant column standardises to 0 everywhere.
void CAcp::StandardisedRow(int i, int columns, double* z) const {
    const double* row = m_tableau + At(i, 0, m_p + m_q);
    for (int j = 0; j < columns; ++j)
        z[j] = (row[j] - m_moyennes[static_cast<Index>(j)]) * m_inverses[static_cast<Index>(j)];
}

double CAcp::ValeurCentreeReduite(int i, int j) const {
    const double sd = m_ecartsTypes[static_cast<Index>(j)];
    return sd != 0.0 ? (Cell(i, j) - m_moyennes[static_cast<Index>(j)]) / sd : 0.0;
}

bool CAcp::Calculer() {
    m_calcule = false;
    m_annule = false;
    m_erreur = Message();
    // Means and deviations cover all p + q columns, but only the m_n active rows.
    if (!MoyennesEcartsTypes(m_moyennes, m_ecartsTypes, m_tableau, m_n, m_p + m_q)) {
        m_erreur = Message(StringTable::kValeursTropGrandes);
        return false;
    }
    // Precomputed so the row loop multiplies rather than divides.
    m_inverses.assign(m_ecartsTypes.size(), 0.0);
    for (std::size_t j = 0; j < m_ecartsTypes.size(); ++j)
        m_inverses[j] = m_ecartsTypes[j] != 0.0 ? 1.0 / m_ecartsTypes[j] : 0.0;
    m_correlation.assign(At(m_p, 0, m_p), 0.0);
    std::vector<double> z(static_cast<Index>(m_p));
    for (int i = 0; i < m_n; ++i) {
        // Checked at row 0 and then every 65536 rows; a cancel leaves m_annule set and no message.
        if (i % kLignesParRapport == 0 && !m_progression.Report(static_cast<double>(i) / m_n)) {
            m_annule = true;
            return false;
        }
        StandardisedRow(i, m_p, z.data());
        for (int j = 0; j < m_p; ++j) {
            const double zj = z[static_cast<Index>(j)];
            // A zero term adds nothing, and only the lower triangle (k ≤ j) is summed.
            if (zj == 0.0)
                continue;
            double* row = m_correlation.data() + At(j, 0, m_p);
            for (int k = 0; k <= j; ++k)
                row[k] += zj * z[static_cast<Index>(k)];
        }
    }
    for (int j = 0; j < m_p; ++j)
        for (int k = 0; k <= j; ++k) {
            // Divided by n; with no active rows the matrix stays 0. Each value is mirrored so the
            // matrix is whole and symmetric.
            const double value = m_n > 0 ? m_correlation[At(j, k, m_p)] / m_n : 0.0;
            m_correlation[At(j, k, m_p)] = value;
            m_correlation[At(k, j, m_p)] = value;
        }
    // Eigenvalues are read from the diagonal of m_d, and eigenvectors from the columns of m_v.
    const EigenStatus status = JacobiEigen(m_correlation, m_d, m_v, m_p);
    if (status != EigenStatus::Ok) {
        m_erreur = MessageValeursPropres(status);
        return false;
    }
    m_calcule = true;
    return true;
}

// Empty until a Calculer has succeeded.
std::vector<double> CAcp::ValeursPropres() const {
    std::vector<double> values;
    for (int k = 0; k < m_p && m_calcule; ++k)
        values.push_back(m_d[At(k, k, m_p)]);
    return values;
}

double CAcp::Coordinate(int i, int k) const {
    double sum = 0.0;
    for (int j = 0; j < m_p; ++j)
        sum += ValeurCentreeReduite(i, j) * m_v[At(j, k, m_p)];
    return sum;
}

bool CAcp::DonnerResultats(int axes, ResultatsAcp& r) const {
    if (!m_calcule)
        return false;
    // For example, p = 3 and axes = 5 give 3 axes.
    const int a = std::clamp(axes, 0, m_p);
    const int rows = m_n + m_nIllustratifs;
    const int variables = m_p + m_q;
    r = ResultatsAcp{};
    r.axes = a;
    r.lignes = rows;
    r.lignesActives = m_n;
    r.variables = variables;
    r.variablesActives = m_p;
    r.valeursPropres = TableauValeursPropres(m_d, m_p);
    r.coordonneesLignes.assign(At(rows, 0, a), 0.0);
    r.qualitesLignes.assign(At(rows, 0, a), 0.0);
    r.contributionsLignes.assign(At(m_n, 0, a), 0.0);
    r.correlations.assign(At(variables, 0, a), 0.0);
    std::vector<double> lambda(static_cast<Index>(a));
    for (int k = 0; k < a; ++k)
        lambda[static_cast<Index>(k)] = m_d[At(k, k, m_p)];

    std::vector<double> z(static_cast<Index>(m_p));
    // Illustrative rows are standardised with the active means and deviations, so they fall in the
    // same space.
    for (int i = 0; i < rows; ++i) {
        StandardisedRow(i, m_p, z.data());
        // The squared distance to the centre; quality is the share of it on one axis, in percent.
        double distance = 0.0;
        for (int j = 0; j < m_p; ++j)
            distance += z[static_cast<Index>(j)] * z[static_cast<Index>(j)];
        for (int k = 0; k < a; ++k) {
            double f = 0.0;
            for (int j = 0; j < m_p; ++j)
                f += z[static_cast<Index>(j)] * m_v[At(j, k, m_p)];
            r.coordonneesLignes[At(i, k, a)] = f;
            if (distance > 0.0)
                r.qualitesLignes[At(i, k, a)] = f * f * 100.0 / distance;
            // With n = 4, λ = 2 and f = 1, the contribution is 1 × 100 / 2 / 4 = 12.5.
            if (i < m_n && lambda[static_cast<Index>(k)] > 0.0)
                r.contributionsLignes[At(i, k, a)] = f * f * 100.0 / lambda[static_cast<Index>(k)] / m_n;
        }
    }

    // An active variable's correlation with axis k is √λ_k times its eigenvector component; a tiny
    // negative λ is read as 0.
    for (int j = 0; j < m_p; ++j)
        for (int k = 0; k < a; ++k)
            r.correlations[At(j, k, a)] = std::sqrt(std::max(0.0, lambda[static_cast<Index>(k)])) * m_v[At(j, k, m_p)];
    // An illustrative variable's correlation is its mean product with the axis coordinates over
    // the active rows, divided by √λ; it stays 0 when λ ≤ 0 or there are no active rows.
    for (int j = m_p; j < variables; ++j)
        for (int k = 0; k < a; ++k) {
            const double root = std::sqrt(std::max(0.0, lambda[static_cast<Index>(k)]));
            if (root == 0.0 || m_n == 0)
                continue;
            double sum = 0.0;
            for (int i = 0; i < m_n; ++i)
                sum += ValeurCentreeReduite(i, j) * r.coordonneesLignes[At(i, k, a)];
            r.correlations[At(j, k, a)] = sum / m_n / root;
        }
    r.matriceCorrelation = m_correlation;
    return true;
}
