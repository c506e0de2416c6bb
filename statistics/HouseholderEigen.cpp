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

// Columns reduced together: the trailing matrix is read once per column (its product with the
// column's reflection) but written once per panel, by a rank-2·kPanel update whose operands stay
// in the processor's cache.
constexpr int kPanel = 32;
// Cells of the trailing matrix read by one task of a product or an update.
constexpr std::int64_t kCellsPerTask = std::int64_t{1} << 16;
// A product is cut into at most this many pieces of columns, whatever the number of threads.
constexpr int kMostPieces = 64;

// Four doubles handled as one: the loops below take them four at a time without depending on
// the compiler's reassociation (each of the four keeps its own running sum). Read and written in
// place among the doubles of a vector, at any address.
using Quad = double __attribute__((vector_size(32), aligned(8), may_alias));

Quad* At4(double* x) { return reinterpret_cast<Quad*>(x); }
const Quad* At4(const double* x) { return reinterpret_cast<const Quad*>(x); }

// The kernels below are made twice, for processors with 256-bit vectors and for the others, and
// the first call picks one: both make the same operations in the same order, so that the figures
// do not depend on the processor.
#define MORVANE_VECTOR_KERNEL __attribute__((target_clones("avx2", "default")))

// The sum of the products of x and y (m values), in four running sums added at the end.
MORVANE_VECTOR_KERNEL double Dot(const double* x, const double* y, int m) {
    Quad sums{};
    int j = 0;
    for (; j + 4 <= m; j += 4)
        sums += *At4(x + j) * *At4(y + j);
    double sum = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    for (; j < m; ++j)
        sum += x[j] * y[j];
    return sum;
}

// y += a x over m values.
MORVANE_VECTOR_KERNEL void AddScaled(double* y, const double* x, double a, int m) {
    const Quad scale{a, a, a, a};
    int j = 0;
    for (; j + 4 <= m; j += 4)
        *At4(y + j) += scale * *At4(x + j);
    for (; j < m; ++j)
        y[j] += a * x[j];
}

// A symmetric matrix of order n reduced in its lower triangle, taken by columns: entry (r, c),
// r >= c, is word r of column c, and column c lies where the row-major matrix keeps row c (the
// same numbers, the matrix being symmetric). Reflection c is left in column c below the diagonal,
// from entry c + 1 (which holds its leading 1): where row c right of its diagonal is.
class LowerByColumns {
public:
    LowerByColumns(double* cells, int n) : m_cells(cells), m_n(n) {}
    int Order() const { return m_n; }
    double* Column(int c) const { return m_cells + Ix(c) * Ix(m_n); }

private:
    double* m_cells;
    int m_n;
};

// The reflection H = I - tau v vᵀ, v = (1, x'), that takes (alpha, x) (m values) to (beta, 0):
// x is replaced by the rest of v, alpha by beta, and tau answered (0 when x is already 0).
double Reflexion(double& alpha, double* x, int m) {
    if (m <= 0)
        return 0.0;
    const double norm = std::sqrt(Dot(x, x, m));
    if (norm == 0.0)
        return 0.0;
    const double beta = -std::copysign(std::hypot(alpha, norm), alpha);
    const double tau = (beta - alpha) / beta;
    const double scale = 1.0 / (alpha - beta);
    for (int j = 0; j < m; ++j)
        x[j] *= scale;
    alpha = beta;
    return tau;
}

// Columns first .. last - 1 cut into pieces of about equal area of the lower triangle below
// them; the cut depends on the sizes only, so that sums made piece by piece are the same on any
// number of threads.
std::vector<int> PiecesOfColumns(int first, int last) {
    const double m = last - first;
    const std::int64_t cells = static_cast<std::int64_t>(m * m / 2.0);
    const int pieces = static_cast<int>(std::clamp<std::int64_t>(cells / kCellsPerTask, 1, kMostPieces));
    std::vector<int> bounds{first};
    for (int piece = 1; piece < pieces; ++piece) {
        // The area below columns c .. last - 1 is (last - c)² / 2.
        const int c = last - static_cast<int>(std::lround(m * std::sqrt(1.0 - static_cast<double>(piece) / pieces)));
        if (c > bounds.back() && c < last)
            bounds.push_back(c);
    }
    bounds.push_back(last);
    return bounds;
}

// Columns c0 .. c1 - 1 of A v added into sums (indexed by row): the entry below the diagonal in
// (r, c) stands for (c, r) too, so a column gives its row's sum a dot product and the rows below
// it a multiple of itself. Two columns go together, sharing their reads of v and of the sums;
// each row's sum still takes its columns' terms one after the other, in column order.
MORVANE_VECTOR_KERNEL void AddColumnProducts(const LowerByColumns& a, int c0, int c1, const double* v, double* sums) {
    const int n = a.Order();
    int c = c0;
    for (; c + 2 <= c1; c += 2) {
        const double* x0 = a.Column(c);
        const double* x1 = a.Column(c + 1);
        const double v0 = v[c];
        const double v1 = v[c + 1];
        const Quad s0{v0, v0, v0, v0};
        const Quad s1{v1, v1, v1, v1};
        double dot0 = x0[c + 1] * v[c + 1];
        sums[c + 1] += x0[c + 1] * v0;
        Quad d0a{};
        Quad d0b{};
        Quad d1a{};
        Quad d1b{};
        int r = c + 2;
        for (; r + 8 <= n; r += 8) {
            const Quad a0 = *At4(x0 + r);
            const Quad b0 = *At4(x0 + r + 4);
            const Quad a1 = *At4(x1 + r);
            const Quad b1 = *At4(x1 + r + 4);
            const Quad va = *At4(v + r);
            const Quad vb = *At4(v + r + 4);
            d0a += a0 * va;
            d0b += b0 * vb;
            d1a += a1 * va;
            d1b += b1 * vb;
            *At4(sums + r) = (*At4(sums + r) + a0 * s0) + a1 * s1;
            *At4(sums + r + 4) = (*At4(sums + r + 4) + b0 * s0) + b1 * s1;
        }
        const Quad d0 = d0a + d0b;
        const Quad d1 = d1a + d1b;
        dot0 += (d0[0] + d0[1]) + (d0[2] + d0[3]);
        double dot1 = (d1[0] + d1[1]) + (d1[2] + d1[3]);
        for (; r < n; ++r) {
            dot0 += x0[r] * v[r];
            dot1 += x1[r] * v[r];
            sums[r] = (sums[r] + x0[r] * v0) + x1[r] * v1;
        }
        sums[c] += x0[c] * v0 + dot0;
        sums[c + 1] += x1[c + 1] * v1 + dot1;
    }
    if (c < c1) {
        const double* x0 = a.Column(c);
        sums[c] += x0[c] * v[c] + Dot(x0 + c + 1, v + c + 1, n - c - 1);
        AddScaled(sums + c + 1, x0 + c + 1, v[c], n - c - 1);
    }
}

// y(first .. n-1) := A v over the trailing block of rows and columns first .. n-1 (v and y
// indexed as the rows). Each piece of columns sums into its own vector, added in piece order.
void ProduitSymetrique(const LowerByColumns& a, int first, const double* v, double* y, std::vector<double>& pieces) {
    const int n = a.Order();
    const int m = n - first;
    const std::vector<int> bounds = PiecesOfColumns(first, n);
    const int count = static_cast<int>(bounds.size()) - 1;
    pieces.assign(Ix(count) * Ix(m), 0.0);
    WorkerPool::Shared().Run(
        count,
        [&](int piece) {
            double* sums = pieces.data() + Ix(piece) * Ix(m) - first; // indexed by row
            AddColumnProducts(a, bounds[Ix(piece)], bounds[Ix(piece) + 1], v, sums);
        },
        static_cast<std::int64_t>(m) * m / 2);
    for (int r = first; r < n; ++r) {
        double sum = 0.0;
        for (int piece = 0; piece < count; ++piece)
            sum += pieces[Ix(piece) * Ix(m) + Ix(r - first)];
        y[r] = sum;
    }
}

// The panel of columns first .. first + width - 1 reduced as LAPACK's blocked reduction does: each
// column brought up to date from the reflections of the panel before it, its reflection made,
// and the column w of W such that the trailing block becomes A - V Wᵀ - W Vᵀ (V the reflections).
// W holds n values a column, indexed by row. The progress is reported column by column; false
// when the analyst stops it.
bool ReduirePanneau(const LowerByColumns& a, int first, int width, std::vector<double>& w, std::vector<double>& diagonal,
                    std::vector<double>& subdiagonal, std::vector<double>& tau, std::vector<double>& pieces,
                    const ProgressSlice& progression) {
    const int n = a.Order();
    std::vector<double> t1(Ix(width));
    std::vector<double> t2(Ix(width));
    for (int q = 0; q < width; ++q) {
        const int c = first + q;
        if (c + 2 < n && !progression.Report(1.0 - std::pow(static_cast<double>(n - c) / n, 3.0)))
            return false;
        double* column = a.Column(c);
        for (int p = 0; p < q; ++p) {
            const double* reflection = a.Column(first + p);
            const double* wp = w.data() + Ix(p) * Ix(n);
            for (int r = c; r < n; ++r)
                column[r] -= reflection[r] * wp[c] + wp[r] * reflection[c];
        }
        diagonal[Ix(c)] = column[c];
        if (c + 1 >= n)
            continue;
        tau[Ix(c)] = Reflexion(column[c + 1], column + c + 2, n - c - 2);
        subdiagonal[Ix(c)] = column[c + 1];
        column[c + 1] = 1.0;
        const double* v = column + c + 1; // v[r - c - 1] for row r
        const int m = n - c - 1;
        double* wq = w.data() + Ix(q) * Ix(n);
        ProduitSymetrique(a, c + 1, column, wq, pieces);
        for (int p = 0; p < q; ++p) {
            t1[Ix(p)] = Dot(w.data() + Ix(p) * Ix(n) + c + 1, v, m);
            t2[Ix(p)] = Dot(a.Column(first + p) + c + 1, v, m);
        }
        for (int p = 0; p < q; ++p) {
            AddScaled(wq + c + 1, a.Column(first + p) + c + 1, -t1[Ix(p)], m);
            AddScaled(wq + c + 1, w.data() + Ix(p) * Ix(n) + c + 1, -t2[Ix(p)], m);
        }
        const double t = tau[Ix(c)];
        for (int r = c + 1; r < n; ++r)
            wq[r] *= t;
        AddScaled(wq + c + 1, v, -0.5 * t * Dot(wq + c + 1, v, m), m);
    }
    return true;
}

// The panel's reflections V and the columns W, by column of the panel; the entries of row r at
// V[p][r] and W[p][r].
struct Panel {
    std::vector<const double*> reflections;
    std::vector<const double*> w;
};

// Columns c0 .. c1 - 1 of the trailing block, in their lower triangle: A -= V Wᵀ + W Vᵀ. Two
// columns go together, sharing their reads of V and W; each entry takes the panel's terms in
// panel order whoever computes it.
MORVANE_VECTOR_KERNEL void UpdateColumns(const LowerByColumns& a, const Panel& panel, int c0, int c1) {
    const int n = a.Order();
    const int width = static_cast<int>(panel.w.size());
    const double* const* v = panel.reflections.data();
    const double* const* w = panel.w.data();
    // One entry (r, c) of the update.
    const auto entry = [&](int r, int c) {
        double cell = a.Column(c)[r];
        for (int p = 0; p < width; ++p)
            cell -= v[p][r] * w[p][c] + w[p][r] * v[p][c];
        a.Column(c)[r] = cell;
    };
    int c = c0;
    for (; c + 2 <= c1; c += 2) {
        entry(c, c);
        double* y0 = a.Column(c);
        double* y1 = a.Column(c + 1);
        int r = c + 1;
        for (; r + 8 <= n; r += 8) {
            Quad a0 = *At4(y0 + r);
            Quad b0 = *At4(y0 + r + 4);
            Quad a1 = *At4(y1 + r);
            Quad b1 = *At4(y1 + r + 4);
            for (int p = 0; p < width; ++p) {
                const Quad va = *At4(v[p] + r);
                const Quad vb = *At4(v[p] + r + 4);
                const Quad wa = *At4(w[p] + r);
                const Quad wb = *At4(w[p] + r + 4);
                const double w0 = w[p][c];
                const double w1 = w[p][c + 1];
                const double v0 = v[p][c];
                const double v1 = v[p][c + 1];
                const Quad sw0{w0, w0, w0, w0};
                const Quad sw1{w1, w1, w1, w1};
                const Quad sv0{v0, v0, v0, v0};
                const Quad sv1{v1, v1, v1, v1};
                a0 -= va * sw0 + wa * sv0;
                b0 -= vb * sw0 + wb * sv0;
                a1 -= va * sw1 + wa * sv1;
                b1 -= vb * sw1 + wb * sv1;
            }
            *At4(y0 + r) = a0;
            *At4(y0 + r + 4) = b0;
            *At4(y1 + r) = a1;
            *At4(y1 + r + 4) = b1;
        }
        for (; r < n; ++r) {
            entry(r, c);
            entry(r, c + 1);
        }
    }
    if (c < c1)
        for (int r = c; r < n; ++r)
            entry(r, c);
}

// The trailing block of rows and columns from .. n-1 brought up to date with the panel of
// columns first .. first + width - 1.
void MettreAJourBloc(const LowerByColumns& a, int first, int width, int from, const std::vector<double>& w) {
    const int n = a.Order();
    Panel panel;
    for (int p = 0; p < width; ++p) {
        panel.reflections.push_back(a.Column(first + p));
        panel.w.push_back(w.data() + Ix(p) * Ix(n));
    }
    const std::vector<int> bounds = PiecesOfColumns(from, n);
    WorkerPool::Shared().Run(
        static_cast<int>(bounds.size()) - 1,
        [&](int piece) { UpdateColumns(a, panel, bounds[Ix(piece)], bounds[Ix(piece) + 1]); },
        static_cast<std::int64_t>(n - from) * (n - from) / 2 * width);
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
    const LowerByColumns a(m_reduite.data(), m_n);
    std::vector<double> w(Ix(kPanel) * Ix(m_n), 0.0);
    std::vector<double> pieces;
    // Panels of kPanel columns, each followed by the update of the block after it; the last
    // columns (fewer than two panels) in one panel, with nothing after it to update.
    for (int first = 0; first < m_n;) {
        const int m = m_n - first;
        const int width = m >= 2 * kPanel ? kPanel : m;
        if (width == m)
            w.assign(Ix(width) * Ix(m_n), 0.0);
        if (!ReduirePanneau(a, first, width, w, m_diagonale, m_sousDiagonale, m_beta, pieces, progression)) {
            m_annule = true;
            return EigenStatus::Ok;
        }
        if (width < m)
            MettreAJourBloc(a, first, width, first + width, w);
        first += width;
    }
    m_valeurs = m_diagonale;
    if (m_n > 0 && !ValeursTridiagonales(m_valeurs, m_sousDiagonale))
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
