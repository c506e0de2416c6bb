/*
 * Correspondence analysis of a non-negative table of active and illustrative rows by active and
 * illustrative columns, read row-major from a borrowed array. Calculer checks the cells, then sums
 * the row margins over the active columns, and the column margins and total over the active rows.
 * It builds a symmetric p-by-p matrix from the active block, diagonalises it, and keeps p - 1
 * eigenvalues with their eigenvectors divided by the square root of each column's mass.
 * DonnerResultats works only after a successful Calculer and projects every row and column on the
 * axes kept.
 */
#include "statistics/Afc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "app/StringTable.h"
#include "app/VecteurDouble.h"
#include "statistics/NumericKernels.h"
#include "statistics/RowMajor.h"

namespace {
using Index = std::size_t;
Index Ix(int i) { return static_cast<Index>(i); }

// Eigenvalues this small are rounding noise of an axis without inertia.
constexpr double kValeurPropreNulle = 1e-10;
} // namespace

CAfc::CAfc(int n, int nIllustratifs, int p, int q, const double* tableau)
    : m_n(n), m_nIllustratifs(nIllustratifs), m_p(p), m_q(q), m_tableau(tableau) {}

double CAfc::Cell(int i, int j) const { return m_tableau[At(i, j, m_p + m_q)]; }

// Only the cells an analysis reads: every row over the active columns, and the active rows over
// every column.
bool CAfc::CheckCells() {
    const int rows = m_n + m_nIllustratifs;
    const int columns = m_p + m_q;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < (i < m_n ? columns : m_p); ++j) {
            const double x = Cell(i, j);
            const bool missing = x == CVecteurDouble::kNoAnswer || x == CVecteurDouble::kNotAsked || !std::isfinite(x);
            if (missing || x < 0.0) {
                m_erreur = Message(missing ? StringTable::kCelluleManquante : StringTable::kCelluleNegative,
                                   {std::to_string(i + 1), std::to_string(j + 1)});
                return false;
            }
        }
    return true;
}

bool CAfc::Calculer() {
    m_calcule = false;
    m_erreur = Message();
    if (!CheckCells())
        return false;
    const int rows = m_n + m_nIllustratifs;
    const int columns = m_p + m_q;
    m_margesLignes.assign(Ix(rows), 0.0);
    m_margesColonnes.assign(Ix(columns), 0.0);
    m_total = 0.0;
    // Illustrative rows get a margin for their profile, but only active rows feed the total and
    // the column margins.
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < m_p; ++j)
            m_margesLignes[Ix(i)] += Cell(i, j);
        if (i >= m_n)
            continue;
        m_total += m_margesLignes[Ix(i)];
        for (int j = 0; j < columns; ++j)
            m_margesColonnes[Ix(j)] += Cell(i, j);
    }

    std::vector<double> s(At(m_p, 0, m_p), 0.0);
    for (int i = 0; i < m_n; ++i) {
        const double r = m_margesLignes[Ix(i)];
        // A row with no mass adds nothing and would divide by zero.
        if (r == 0.0)
            continue;
        for (int j = 0; j < m_p; ++j) {
            const double xj = Cell(i, j);
            if (xj == 0.0)
                continue;
            // Only the lower triangle is summed; the loop below mirrors it.
            for (int k = 0; k <= j; ++k)
                s[At(j, k, m_p)] += xj * Cell(i, k) / r;
        }
    }
    for (int j = 0; j < m_p; ++j)
        for (int k = 0; k <= j; ++k) {
            const double root = std::sqrt(m_margesColonnes[Ix(j)] * m_margesColonnes[Ix(k)]);
            // Subtracting root / total removes the trivial axis of the centred profiles; a column
            // with no mass, or an empty table, gives a zero line, so no inertia.
            const double value = root != 0.0 && m_total != 0.0 ? s[At(j, k, m_p)] / root - root / m_total : 0.0;
            s[At(j, k, m_p)] = value;
            s[At(k, j, m_p)] = value;
        }
    std::vector<double> d;
    std::vector<double> v;
    const EigenStatus status = JacobiEigen(s, d, v, m_p);
    if (status != EigenStatus::Ok) {
        m_erreur = MessageValeursPropres(status);
        return false;
    }
    // One axis fewer than active columns is kept: p = 3 keeps 2, and p = 0 keeps 0 rather than -1.
    const int kept = std::max(m_p - 1, 0);
    m_valeursPropres.assign(Ix(kept), 0.0);
    m_vecteurs.assign(At(m_p, 0, kept), 0.0);
    for (int k = 0; k < kept; ++k) {
        m_valeursPropres[Ix(k)] = d[At(k, k, m_p)];
        for (int j = 0; j < m_p; ++j) {
            const double mass = m_total != 0.0 ? m_margesColonnes[Ix(j)] / m_total : 0.0;
            // A column with no mass gets a zero vector entry instead of a division by zero.
            m_vecteurs[At(j, k, kept)] = mass != 0.0 ? v[At(j, k, m_p)] / std::sqrt(mass) : 0.0;
        }
    }
    m_calcule = true;
    return true;
}

bool CAfc::DonnerResultats(int axes, ResultatsCorrespondances& r) const {
    if (!m_calcule)
        return false;
    const int kept = std::max(m_p - 1, 0);
    // The axes asked are bounded by those kept: 5 asked with p = 3 gives 2, a negative count gives
    // 0.
    const int a = std::clamp(axes, 0, kept);
    const int rows = m_n + m_nIllustratifs;
    const int columns = m_p + m_q;
    const double total = m_total;
    r = ResultatsCorrespondances::Dimensionnes(a, m_n, m_nIllustratifs, m_p, m_q,
                                                TableauValeursPropresListe(m_valeursPropres), m_margesLignes,
                                                m_margesColonnes);
    auto lambda = [&](int k) { return m_valeursPropres[Ix(k)]; };
    auto hasInertia = [&](int k) { return lambda(k) > kValeurPropreNulle; };

    // Rows with no mass are skipped, so their entries stay as Dimensionnes made them.
    for (int i = 0; i < rows; ++i) {
        const double ri = m_margesLignes[Ix(i)];
        if (ri == 0.0)
            continue;
        // The chi-square distance of the row profile from the mean profile, over active columns
        // with mass; it is the denominator of the row qualities.
        double distance = 0.0;
        for (int j = 0; j < m_p; ++j) {
            const double cj = m_margesColonnes[Ix(j)];
            if (cj <= 0.0)
                continue;
            const double gap = Cell(i, j) / ri - cj / total;
            distance += gap * gap / (cj / total);
        }
        for (int k = 0; k < a; ++k) {
            double f = 0.0;
            for (int j = 0; j < m_p; ++j)
                f += Cell(i, j) / ri * m_vecteurs[At(j, k, kept)];
            r.coordonneesLignes[At(i, k, a)] = f;
            if (distance > 0.0)
                r.qualitesLignes[At(i, k, a)] = f * f / distance * 100.0;
            // Only active rows contribute, and only to axes whose eigenvalue is above the noise
            // threshold.
            if (i < m_n && hasInertia(k))
                r.contributionsLignes[At(i, k, a)] = f * f * 100.0 / lambda(k) * ri / total;
        }
    }

    for (int j = 0; j < columns; ++j) {
        const double cj = m_margesColonnes[Ix(j)];
        if (cj == 0.0)
            continue;
        for (int k = 0; k < a; ++k) {
            double g = 0.0;
            // Axes without inertia give columns a zero coordinate, avoiding a division by a
            // near-zero root.
            if (!hasInertia(k))
                g = 0.0;
            else if (j < m_p)
                g = std::sqrt(lambda(k)) * m_vecteurs[At(j, k, kept)];
            else {
                // An illustrative column is placed from the active rows' coordinates weighted by
                // its cells, divided by its margin and the root of the eigenvalue.
                for (int i = 0; i < m_n; ++i)
                    g += r.coordonneesLignes[At(i, k, a)] * Cell(i, j);
                g = g / cj / std::sqrt(lambda(k));
            }
            r.coordonneesColonnes[At(j, k, a)] = g;
            // Contributions are kept for active columns only.
            if (j < m_p)
                r.contributionsColonnes[At(j, k, a)] = hasInertia(k) ? g * g * 100.0 / lambda(k) * cj / total : 0.0;
        }
        if (cj < 0.0)
            continue;
        double distance = 0.0;
        // The column's chi-square distance over the active rows, the denominator of its qualities.
        for (int i = 0; i < m_n; ++i) {
            const double ri = m_margesLignes[Ix(i)];
            if (ri <= 0.0)
                continue;
            const double gap = Cell(i, j) / cj - ri / total;
            distance += gap * gap * total / ri;
        }
        for (int k = 0; k < a && distance > 0.0; ++k) {
            const double g = r.coordonneesColonnes[At(j, k, a)];
            r.qualitesColonnes[At(j, k, a)] = g * g / distance * 100.0;
        }
    }
    return true;
}
