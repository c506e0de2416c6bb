#include "statistics/HouseholderEigen.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>

#include "app/WorkerPool.h"

namespace {

using Index = std::size_t;

Index Ix(int i) { return static_cast<Index>(i); }

// QL iterations allowed for one eigenvalue: far more than the two or three it takes.
constexpr int kIterationsQl = 60;
// Inverse iterations for one eigenvector: starting from the computed eigenvalue, the first solve
// already gives the vector; the others take out what rounding left of the neighbours.
constexpr int kIterationsInverses = 4;
// Eigenvalues closer than this share of the matrix's norm form a cluster whose vectors are made
// orthogonal to each other (as LAPACK's inverse iteration does).
constexpr double kGroupement = 1e-3;
// Rows of a step handed to one task of the worker pool.
constexpr int kLignesParTache = 64;

// The reflection that takes x (m values) to alpha · e1: x is replaced by its vector v, and its
// factor beta answered (0 when x is 0: no reflection).
double Reflexion(double* x, int m, double& alpha) {
    double norm2 = 0.0;
    for (int j = 0; j < m; ++j)
        norm2 += x[j] * x[j];
    const double norm = std::sqrt(norm2);
    alpha = x[0] >= 0.0 ? -norm : norm;
    if (norm == 0.0)
        return 0.0;
    const double v0 = x[0] - alpha;
    const double vv = norm2 - x[0] * x[0] + v0 * v0;
    x[0] = v0;
    return vv > 0.0 ? 2.0 / vv : 0.0;
}

// Rows first .. last - 1 of the worker pool's job, in blocks; the work counted in cells.
void ParLignes(int first, int last, int width, const std::function<void(int)>& row) {
    const int rows = last - first;
    if (rows <= 0)
        return;
    const int tasks = (rows + kLignesParTache - 1) / kLignesParTache;
    WorkerPool::Shared().Run(
        tasks,
        [&](int task) {
            const int begin = first + task * kLignesParTache;
            const int end = std::min(last, begin + kLignesParTache);
            for (int i = begin; i < end; ++i)
                row(i);
        },
        static_cast<std::int64_t>(rows) * width);
}

// Solves (T - shift I) x = b in place by Gaussian elimination with row interchanges; a zero pivot
// is taken as `tiny`, as inverse iteration wants.
void ResoudreTridiagonal(const std::vector<double>& d, const std::vector<double>& e, double shift, double tiny,
                         std::vector<double>& b) {
    const int n = static_cast<int>(d.size());
    std::vector<double> diag(d.size());
    std::vector<double> super(e.begin(), e.end());
    std::vector<double> sub(e.begin(), e.end());
    std::vector<double> super2(d.size(), 0.0);
    for (int i = 0; i < n; ++i)
        diag[Ix(i)] = d[Ix(i)] - shift;
    const auto pivot = [tiny](double value) { return value == 0.0 ? tiny : value; };
    for (int i = 0; i + 1 < n; ++i) {
        const Index a = Ix(i);
        if (std::abs(diag[a]) >= std::abs(sub[a])) {
            diag[a] = pivot(diag[a]);
            const double factor = sub[a] / diag[a];
            diag[a + 1] -= factor * super[a];
            b[a + 1] -= factor * b[a];
        } else {
            // Rows i and i + 1 change places.
            const double factor = diag[a] / sub[a];
            diag[a] = sub[a];
            const double next = diag[a + 1];
            diag[a + 1] = super[a] - factor * next;
            if (i + 2 < n) {
                super2[a] = super[a + 1];
                super[a + 1] = -factor * super2[a];
            }
            super[a] = next;
            const double rhs = b[a];
            b[a] = b[a + 1];
            b[a + 1] = rhs - factor * b[a + 1];
        }
    }
    const Index last = Ix(n - 1);
    diag[last] = pivot(diag[last]);
    b[last] /= diag[last];
    if (n > 1)
        b[last - 1] = (b[last - 1] - super[last - 1] * b[last]) / diag[last - 1];
    for (int i = n - 3; i >= 0; --i) {
        const Index a = Ix(i);
        b[a] = (b[a] - super[a] * b[a + 1] - super2[a] * b[a + 2]) / diag[a];
    }
}

// x at length 1; a vector the orthogonalisation took to 0 starts again from an axis.
void Normer(std::vector<double>& x, int k) {
    double sum = 0.0;
    for (double value : x)
        sum += value * value;
    const double size = std::sqrt(sum);
    if (size == 0.0) {
        x[Ix(k) % x.size()] = 1.0;
        return;
    }
    for (double& value : x)
        value /= size;
}

// The eigenvalues of the tridiagonal matrix (d, e), e[i] coupling i and i + 1, by the implicit QL
// iterations; d receives them, unsorted. False when one does not converge within its cap.
//
// An off-diagonal entry is dropped when it is negligible beside its two diagonal entries, or
// beside the whole matrix: among eigenvalues of the order of rounding (an analysis of fewer
// interviews than modalities has many that are 0), the first test alone waits for ever for
// entries that no rotation makes smaller than the rounding of the others, while dropping them
// moves the eigenvalues by no more than that rounding.
bool ValeursTridiagonales(std::vector<double>& d, std::vector<double> e) {
    const int n = static_cast<int>(d.size());
    e.resize(d.size(), 0.0);
    e[Ix(n - 1)] = 0.0;
    double norm = 0.0;
    for (int i = 0; i < n; ++i)
        norm = std::max(norm, std::abs(d[Ix(i)]) + std::abs(e[Ix(i)]) + (i > 0 ? std::abs(e[Ix(i - 1)]) : 0.0));
    const double epsilon = std::numeric_limits<double>::epsilon();
    for (int l = 0; l < n; ++l) {
        int iterations = 0;
        int m = l;
        do {
            for (m = l; m < n - 1; ++m) {
                const double dd = std::abs(d[Ix(m)]) + std::abs(d[Ix(m + 1)]);
                const double off = std::abs(e[Ix(m)]);
                if (off <= epsilon * dd || off <= epsilon * norm)
                    break;
            }
            if (m == l)
                break;
            if (iterations++ == kIterationsQl)
                return false;
            double g = (d[Ix(l + 1)] - d[Ix(l)]) / (2.0 * e[Ix(l)]);
            double r = std::hypot(g, 1.0);
            g = d[Ix(m)] - d[Ix(l)] + e[Ix(l)] / (g + std::copysign(r, g));
            double s = 1.0;
            double c = 1.0;
            double p = 0.0;
            int i = m - 1;
            for (; i >= l; --i) {
                const double f = s * e[Ix(i)];
                const double b = c * e[Ix(i)];
                r = std::hypot(f, g);
                e[Ix(i + 1)] = r;
                if (r == 0.0) {
                    d[Ix(i + 1)] -= p;
                    e[Ix(m)] = 0.0;
                    break;
                }
                s = f / r;
                c = g / r;
                g = d[Ix(i + 1)] - p;
                r = (d[Ix(i)] - g) * s + 2.0 * c * b;
                p = s * r;
                d[Ix(i + 1)] = g + p;
                g = c * r - b;
            }
            if (r == 0.0 && i >= l)
                continue;
            d[Ix(l)] -= p;
            e[Ix(l)] = g;
            e[Ix(m)] = 0.0;
        } while (m != l);
    }
    return true;
}

} // namespace

EigenStatus HouseholderEigen::Decomposer(std::vector<double> matrix, int n, const ProgressSlice& progression) {
    m_n = std::max(n, 0);
    m_annule = false;
    m_beta.assign(Ix(m_n), 0.0);
    m_diagonale.assign(Ix(m_n), 0.0);
    m_sousDiagonale.assign(Ix(m_n), 0.0);
    m_valeurs.clear();
    if (!std::all_of(matrix.begin(), matrix.end(), [](double x) { return std::isfinite(x); }))
        return EigenStatus::NonFinite;
    m_reduite = std::move(matrix);
    double* a = m_reduite.data();
    const auto row = [a, n](int i) { return a + static_cast<Index>(i) * static_cast<Index>(n); };
    std::vector<double> p(Ix(m_n), 0.0);
    std::vector<double> w(Ix(m_n), 0.0);
    // Step k reflects rows and columns k + 1 .. n - 1 so that column k becomes tridiagonal; its
    // vector v is kept in row k right of the diagonal, which no later step reads. The product
    // p = beta A v of the next step is taken in the same pass over the rows as this step's
    // update: one pass over the trailing block a step.
    if (n > 2) {
        double alpha = 0.0;
        m_beta[0] = Reflexion(row(0) + 1, n - 1, alpha);
        m_sousDiagonale[0] = alpha;
        const double* v = row(0) + 1;
        ParLignes(1, n, n - 1, [&](int i) {
            double sum = 0.0;
            const double* ai = row(i) + 1;
            for (int j = 0; j < n - 1; ++j)
                sum += ai[j] * v[j];
            p[Ix(i)] = m_beta[0] * sum;
        });
    }
    for (int k = 0; k + 2 < n; ++k) {
        const int first = k + 1;
        const int m = n - first;
        if (!progression.Report(1.0 - std::pow(static_cast<double>(m) / n, 3.0))) {
            m_annule = true;
            return EigenStatus::Ok;
        }
        m_diagonale[Ix(k)] = row(k)[k];
        const double* v = row(k) + first; // v[j - first] for column j
        const double beta = m_beta[Ix(k)];
        double pv = 0.0;
        for (int j = 0; j < m; ++j)
            pv += p[Ix(first + j)] * v[j];
        const double half = 0.5 * beta * pv;
        for (int j = 0; j < m; ++j)
            w[Ix(first + j)] = p[Ix(first + j)] - half * v[j];
        const auto update = [&](int i, int from) {
            double* ai = row(i);
            const double vi = v[i - first];
            const double wi = w[Ix(i)];
            for (int j = from; j < n; ++j)
                ai[j] -= vi * w[Ix(j)] + wi * v[j - first];
        };
        // The next step's row first: its reflection is needed for the product of the pass.
        update(first, first);
        const bool next = first + 2 < n;
        double nextBeta = 0.0;
        if (next) {
            double alpha = 0.0;
            nextBeta = Reflexion(row(first) + first + 1, m - 1, alpha);
            m_beta[Ix(first)] = nextBeta;
            m_sousDiagonale[Ix(first)] = alpha;
        }
        const double* nextV = row(first) + first + 1;
        ParLignes(first + 1, n, m, [&](int i) {
            update(i, first + 1);
            if (!next)
                return;
            double sum = 0.0;
            const double* ai = row(i) + first + 1;
            for (int j = 0; j + 1 < m; ++j)
                sum += ai[j] * nextV[j];
            p[Ix(i)] = nextBeta * sum;
        });
    }
    if (n >= 2) {
        m_diagonale[Ix(n - 2)] = row(n - 2)[n - 2];
        m_sousDiagonale[Ix(n - 2)] = row(n - 2)[n - 1];
    }
    if (n >= 1)
        m_diagonale[Ix(n - 1)] = row(n - 1)[n - 1];
    m_valeurs = m_diagonale;
    if (n > 0 && !ValeursTridiagonales(m_valeurs, m_sousDiagonale))
        return EigenStatus::NoConvergence;
    std::sort(m_valeurs.begin(), m_valeurs.end(), std::greater<>());
    m_annule = !progression.Report(1.0);
    return EigenStatus::Ok;
}

std::vector<double> HouseholderEigen::VecteurTridiagonal(int k, int first,
                                                         const std::vector<std::vector<double>>& found) const {
    const int n = m_n;
    double norm = 0.0;
    for (int i = 0; i < n; ++i)
        norm = std::max(norm, std::abs(m_diagonale[Ix(i)]) + std::abs(m_sousDiagonale[Ix(i)]) +
                                  (i > 0 ? std::abs(m_sousDiagonale[Ix(i - 1)]) : 0.0));
    const double tiny = std::max(norm, 1.0) * std::numeric_limits<double>::epsilon();
    // A start of no particular direction, the same on every run.
    std::vector<double> x(Ix(n));
    std::uint64_t state = 0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(k + 1);
    for (double& value : x) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        value = static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
    }
    const std::vector<double> sub(m_sousDiagonale.begin(), m_sousDiagonale.end() - (n > 0 ? 1 : 0));
    for (int iteration = 0; iteration < kIterationsInverses; ++iteration) {
        Normer(x, k);
        ResoudreTridiagonal(m_diagonale, sub, m_valeurs[Ix(k)], tiny, x);
        for (int c = first; c < k; ++c) {
            const std::vector<double>& other = found[Ix(c)];
            const double dot = std::inner_product(x.begin(), x.end(), other.begin(), 0.0);
            for (int i = 0; i < n; ++i)
                x[Ix(i)] -= dot * other[Ix(i)];
        }
    }
    Normer(x, k);
    return x;
}

void HouseholderEigen::Reflechir(std::vector<double>& z) const {
    const int n = m_n;
    for (int k = n - 3; k >= 0; --k) {
        const double beta = m_beta[Ix(k)];
        if (beta == 0.0)
            continue;
        const double* v = m_reduite.data() + static_cast<Index>(k) * static_cast<Index>(n) + (k + 1);
        double dot = 0.0;
        for (int j = 0; j < n - k - 1; ++j)
            dot += v[j] * z[Ix(k + 1 + j)];
        const double s = beta * dot;
        for (int j = 0; j < n - k - 1; ++j)
            z[Ix(k + 1 + j)] -= s * v[j];
    }
}

std::vector<double> HouseholderEigen::VecteursPropres(int count) const {
    count = std::clamp(count, 0, m_n);
    double norm = 0.0;
    for (double value : m_valeurs)
        norm = std::max(norm, std::abs(value));
    const double cluster = kGroupement * norm;
    std::vector<std::vector<double>> found(Ix(count));
    int first = 0;
    for (int k = 0; k < count; ++k) {
        if (k > 0 && m_valeurs[Ix(k - 1)] - m_valeurs[Ix(k)] > cluster)
            first = k;
        found[Ix(k)] = VecteurTridiagonal(k, first, found);
    }
    std::vector<double> vectors(Ix(m_n) * Ix(count), 0.0);
    WorkerPool::Shared().Run(
        count,
        [&](int k) {
            std::vector<double> z = found[Ix(k)];
            Reflechir(z);
            for (int i = 0; i < m_n; ++i)
                vectors[Ix(i) * Ix(count) + Ix(k)] = z[Ix(i)];
        },
        static_cast<std::int64_t>(count) * m_n * m_n);
    return vectors;
}
