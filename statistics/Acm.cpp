#include "statistics/Acm.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "statistics/NumericKernels.h"
#include "statistics/RowMajor.h"

namespace {
using Index = std::size_t;
Index Ix(int i) { return static_cast<Index>(i); }

// Column coordinates on an axis with less inertia than this are set to 0.
constexpr double kValeurPropreNulle = 1e-10;
// Rows summed between two reports of progress.
constexpr int kLignesParRapport = 65536;
// Modalities crossed between two reports, and the share of the progress that making the
// interviews' matrix takes before it is diagonalised.
constexpr int kModalitesParRapport = 256;
constexpr double kPartMatrice = 0.1;
} // namespace

CAcm::CAcm(int n, int nIllustratifs, int p, int q, const std::uint8_t* tableau)
    : m_n(n), m_nIllustratifs(nIllustratifs), m_p(p), m_q(q), m_tableau(tableau) {}

void CAcm::Ones(int i, int first, int last, std::vector<int>& out) const {
    out.clear();
    const std::uint8_t* row = m_tableau + At(i, 0, m_p + m_q);
    for (int j = first; j < last; ++j)
        if (row[j] != 0)
            out.push_back(j);
}

bool CAcm::Calculer() {
    m_calcule = false;
    m_annule = false;
    m_erreur = Message();
    m_v.clear();
    m_lignesDiagonalisees.clear();
    MargesTableauOctets(m_margesLignes, m_margesColonnes, m_total, m_tableau, m_n, m_nIllustratifs, m_p, m_q);
    m_parInterviews = m_p > m_n;
    if (!(m_parInterviews ? CalculerParInterviews() : CalculerParModalites()))
        return false;
    m_calcule = true;
    return true;
}

bool CAcm::CalculerParModalites() {
    std::vector<double> s(At(m_p, 0, m_p), 0.0);
    std::vector<int> ones;
    for (int i = 0; i < m_n; ++i) {
        if (i % kLignesParRapport == 0 && !m_progression.Report(static_cast<double>(i) / m_n)) {
            m_annule = true;
            return false;
        }
        const double r = m_margesLignes[Ix(i)];
        if (r == 0.0)
            continue;
        Ones(i, 0, m_p, ones);
        const double weight = 1.0 / r;
        for (std::size_t a = 0; a < ones.size(); ++a)
            for (std::size_t b = 0; b <= a; ++b)
                s[At(ones[a], ones[b], m_p)] += weight;
    }
    for (int j = 0; j < m_p; ++j)
        for (int k = 0; k <= j; ++k) {
            const double cj = m_margesColonnes[Ix(j)];
            const double ck = m_margesColonnes[Ix(k)];
            double value = 0.0;
            if (cj != 0.0 && ck != 0.0) {
                const double root = std::sqrt(cj * ck);
                value = s[At(j, k, m_p)] / root - root / m_total;
            }
            s[At(j, k, m_p)] = value;
            s[At(k, j, m_p)] = value;
        }
    std::vector<double> d;
    const EigenStatus status = JacobiEigen(s, d, m_v, m_p);
    if (status != EigenStatus::Ok) {
        m_erreur = MessageValeursPropres(status);
        return false;
    }
    m_valeursPropres.assign(Ix(m_p), 0.0);
    for (int k = 0; k < m_p; ++k)
        m_valeursPropres[Ix(k)] = d[At(k, k, m_p)];
    return true;
}

// With B the p × n table of b_ij = x_ij / √(r_i c_j) - √(r_i c_j) / N, the modalities' matrix is
// S = Bᵀ B and the interviews' K = B Bᵀ: K_il = Σ_j x_ij x_lj / (c_j √(r_i r_l)) - √(r_i r_l) / N.
// The two have the same non-zero eigenvalues; the p - m others are 0.
bool CAcm::CalculerParInterviews() {
    for (int i = 0; i < m_n; ++i)
        if (m_margesLignes[Ix(i)] != 0.0)
            m_lignesDiagonalisees.push_back(i);
    const int m = static_cast<int>(m_lignesDiagonalisees.size());
    // The interviews holding each modality, by their place among the rows diagonalised.
    std::vector<std::vector<int>> holders(Ix(m_p));
    std::vector<int> ones;
    for (int a = 0; a < m; ++a) {
        Ones(m_lignesDiagonalisees[Ix(a)], 0, m_p, ones);
        for (int j : ones)
            holders[Ix(j)].push_back(a);
    }
    std::vector<double> k(At(m, 0, m), 0.0);
    const ProgressSlice making = m_progression.Part(0.0, kPartMatrice);
    for (int j = 0; j < m_p; ++j) {
        if (!making.ReportEvery(j, m_p, kModalitesParRapport)) {
            m_annule = true;
            return false;
        }
        const std::vector<int>& rows = holders[Ix(j)];
        if (rows.empty())
            continue;
        const double share = 1.0 / m_margesColonnes[Ix(j)];
        for (std::size_t x = 0; x < rows.size(); ++x)
            for (std::size_t y = 0; y <= x; ++y)
                k[At(rows[x], rows[y], m)] += share;
    }
    for (int a = 0; a < m; ++a)
        for (int b = 0; b <= a; ++b) {
            const double root = std::sqrt(m_margesLignes[Ix(m_lignesDiagonalisees[Ix(a)])] *
                                          m_margesLignes[Ix(m_lignesDiagonalisees[Ix(b)])]);
            const double value = k[At(a, b, m)] / root - root / m_total;
            k[At(a, b, m)] = value;
            k[At(b, a, m)] = value;
        }
    const EigenStatus status = m_interviews.Decomposer(std::move(k), m, m_progression.Part(kPartMatrice, 1.0));
    if (m_interviews.Annule()) {
        m_annule = true;
        return false;
    }
    if (status != EigenStatus::Ok) {
        m_erreur = MessageValeursPropres(status);
        return false;
    }
    m_valeursPropres = m_interviews.ValeursPropres();
    m_valeursPropres.resize(Ix(m_p), 0.0);
    std::stable_sort(m_valeursPropres.begin(), m_valeursPropres.end(), std::greater<>());
    return true;
}

std::vector<double> CAcm::VecteursAxes(int axes) const {
    std::vector<double> vectors(At(m_p, 0, axes), 0.0);
    if (!m_parInterviews) {
        for (int j = 0; j < m_p; ++j)
            for (int k = 0; k < axes; ++k)
                vectors[At(j, k, axes)] = m_v[At(j, k, m_p)];
        return vectors;
    }
    // v_k = Bᵀ y_k / √λ_k for an eigenvector y_k of the interviews' matrix: only on axes with
    // inertia, the others having no direction to carry over.
    int counted = 0;
    while (counted < axes && m_valeursPropres[Ix(counted)] > kValeurPropreNulle)
        ++counted;
    const int m = static_cast<int>(m_lignesDiagonalisees.size());
    const std::vector<double> y = m_interviews.VecteursPropres(counted);
    std::vector<double> held(At(m_p, 0, counted), 0.0); // Σ over the holders of j of y_ak / √r_a
    std::vector<double> weighted(Ix(counted), 0.0);     // Σ over a of √r_a y_ak
    std::vector<int> ones;
    for (int a = 0; a < m; ++a) {
        const double r = m_margesLignes[Ix(m_lignesDiagonalisees[Ix(a)])];
        Ones(m_lignesDiagonalisees[Ix(a)], 0, m_p, ones);
        for (int k = 0; k < counted; ++k) {
            const double value = y[At(a, k, counted)];
            weighted[Ix(k)] += std::sqrt(r) * value;
            for (int j : ones)
                held[At(j, k, counted)] += value / std::sqrt(r);
        }
    }
    for (int j = 0; j < m_p; ++j) {
        const double c = m_margesColonnes[Ix(j)];
        if (c == 0.0)
            continue;
        for (int k = 0; k < counted; ++k)
            vectors[At(j, k, axes)] = (held[At(j, k, counted)] / std::sqrt(c) - std::sqrt(c) / m_total * weighted[Ix(k)]) /
                                      std::sqrt(m_valeursPropres[Ix(k)]);
    }
    return vectors;
}

bool CAcm::DonnerResultats(int axes, ResultatsCorrespondances& r) const {
    if (!m_calcule)
        return false;
    const int a = std::clamp(axes, 0, m_p);
    const int rows = m_n + m_nIllustratifs;
    const int columns = m_p + m_q;
    const double total = m_total;
    r = ResultatsCorrespondances::Dimensionnes(a, m_n, m_nIllustratifs, m_p, m_q,
                                                TableauValeursPropresListe(m_valeursPropres), m_margesLignes,
                                                m_margesColonnes);
    if (total == 0.0)
        return true;
    auto lambda = [&](int k) { return m_valeursPropres[Ix(k)]; };
    auto mass = [&](int j) { return m_margesColonnes[Ix(j)] / total; };

    // Standard coordinates of the active modalities, and their weighted mean per axis, which a
    // row's profile minus the average profile subtracts.
    const std::vector<double> v = VecteursAxes(a);
    std::vector<double> standard(At(m_p, 0, a), 0.0);
    std::vector<double> centre(Ix(a), 0.0);
    double massSum = 0.0;
    for (int j = 0; j < m_p; ++j) {
        if (m_margesColonnes[Ix(j)] == 0.0)
            continue;
        massSum += mass(j);
        for (int k = 0; k < a; ++k) {
            standard[At(j, k, a)] = v[At(j, k, a)] / std::sqrt(mass(j));
            centre[Ix(k)] += mass(j) * standard[At(j, k, a)];
        }
    }

    std::vector<double> columnSums(At(columns, 0, a), 0.0);
    std::vector<double> inverseRowMass(Ix(columns), 0.0); // Σ 1/r_i over active rows holding j
    std::vector<double> rowsHolding(Ix(columns), 0.0);
    std::vector<int> ones;
    for (int i = 0; i < rows; ++i) {
        const double ri = m_margesLignes[Ix(i)];
        if (ri == 0.0)
            continue;
        Ones(i, 0, i < m_n ? columns : m_p, ones);
        double inverseMasses = 0.0;
        double held = 0.0;
        for (int j : ones) {
            if (j >= m_p || m_margesColonnes[Ix(j)] == 0.0)
                continue;
            inverseMasses += 1.0 / m_margesColonnes[Ix(j)];
            held += 1.0;
        }
        // Σ (x/r - c/N)² / (c/N) over the modalities chosen by someone, expanded for 0/1 cells.
        const double distance = total * inverseMasses / (ri * ri) - 2.0 * held / ri + massSum;
        for (int k = 0; k < a; ++k) {
            double f = 0.0;
            for (int j : ones)
                if (j < m_p)
                    f += standard[At(j, k, a)];
            f = f / ri - centre[Ix(k)];
            r.coordonneesLignes[At(i, k, a)] = f;
            if (distance > 0.0)
                r.qualitesLignes[At(i, k, a)] = f * f / distance * 100.0;
            if (i < m_n) {
                if (lambda(k) > kValeurPropreNulle)
                    r.contributionsLignes[At(i, k, a)] = f * f * 100.0 / lambda(k) * ri / total;
                for (int j : ones)
                    columnSums[At(j, k, a)] += f;
            }
        }
        if (i < m_n)
            for (int j : ones) {
                inverseRowMass[Ix(j)] += 1.0 / ri;
                rowsHolding[Ix(j)] += 1.0;
            }
    }

    for (int j = 0; j < columns; ++j) {
        const double cj = m_margesColonnes[Ix(j)];
        if (cj <= 0.0)
            continue;
        // Σ over active rows of (x/c - r/N)² N / r, expanded for 0/1 cells.
        const double distance = total * inverseRowMass[Ix(j)] / (cj * cj) - 2.0 * rowsHolding[Ix(j)] / cj + 1.0;
        for (int k = 0; k < a; ++k) {
            const double g = lambda(k) > kValeurPropreNulle ? columnSums[At(j, k, a)] / cj / std::sqrt(lambda(k)) : 0.0;
            r.coordonneesColonnes[At(j, k, a)] = g;
            if (distance > 0.0)
                r.qualitesColonnes[At(j, k, a)] = g * g / distance * 100.0;
            if (j < m_p && lambda(k) > kValeurPropreNulle)
                r.contributionsColonnes[At(j, k, a)] = g * g * 100.0 / lambda(k) * cj / total;
        }
    }
    return true;
}
