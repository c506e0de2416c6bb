/*
 * Fits ordinary least squares with a constant. Calculer sums the cross products and Xᵀy of the
 * active rows in fixed chunks on the worker pool and adds them in chunk order. It copies the upper
 * triangle onto the lower, refuses non-finite sums, inverts, and multiplies the inverse by Xᵀy for
 * the coefficients. It then fits every row, active and illustrative, in chunks, and uses the
 * active rows' residuals for the standard deviations and Student probabilities. Initialiser must
 * come first, and the arrays it borrows must outlive Calculer.
 */
#include "statistics/RegressionLineaire.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "app/StringTable.h"
#include "app/VecteurDouble.h"
#include "app/WorkerPool.h"
#include "statistics/NumericKernels.h"
#include "statistics/RowMajor.h"
#include "statistics/RowProducts.h"
#include "tabulation/FonctionsStatistiques.h"

namespace {
using Index = std::size_t;

struct ErrorMessage {
    int code;
    int message;
};
// MessageErreur looks a code up here; a code absent from the table gets the unknown-error message.
constexpr ErrorMessage kErrorMessages[] = {
    {CRegressionLineaire::kMemoire, StringTable::kPasAssezDeMemoire},
    {CRegressionLineaire::kMatriceNonInversible, StringTable::kMatriceNonInversible},
    {CRegressionLineaire::kValeursTropGrandes, StringTable::kValeursTropGrandes},
};

bool IsMissing(double value) { return value == CVecteurDouble::kNoAnswer || value == CVecteurDouble::kNotAsked; }

// The fitted value of a design row: its constant's coefficient, then each explanatory value times
// its coefficient, added in that order.
double FittedValue(const double* values, int k, const double* b) {
    double fitted = 0.0;
    // It adds 1.0 · b[0] to 0 rather than starting at b[0], so it takes the same steps as
    // FittedValues and a row gets the same bits alone or in a group.
    fitted += 1.0 * b[0];
    for (int j = 0; j < k; ++j)
        fitted += values[j] * b[j + 1];
    return fitted;
}

// Rows fitted side by side: each row's additions wait for one another, the rows' overlap. One
// row alone waited on its chain of additions for most of the fit.
constexpr int kRowsTogether = 4;

// The fitted values of kRowsTogether rows that follow each other, from `values` on, each added in
// the order of FittedValue, so that each has the bits it has alone.
__attribute__((target_clones("avx2", "default"))) void FittedValues(const double* values, int k, const double* b,
                                                                  double* __restrict fitted) {
    for (int r = 0; r < kRowsTogether; ++r) {
        fitted[r] = 0.0;
        fitted[r] += 1.0 * b[0];
    }
    // j is the outer loop, so each row's sum still grows over j = 0 to k - 1 in FittedValue's
    // order, while the four independent chains interleave.
    for (int j = 0; j < k; ++j)
        for (int r = 0; r < kRowsTogether; ++r)
            fitted[r] += values[At(r, j, k)] * b[j + 1];
}
} // namespace

void CRegressionLineaire::Initialiser(int n, int m, int k, const double* y, const double* x0) {
    // Only the pointers are kept; nothing is copied.
    m_n = n;
    m_m = m;
    m_k = k;
    m_y = y;
    m_x0 = x0;
}

Message CRegressionLineaire::MessageErreur(int codeErreur) {
    for (const ErrorMessage& entry : kErrorMessages)
        if (entry.code == codeErreur)
            return Message(entry.message);
    return Message(StringTable::kErreurInconnueRegression);
}

void CRegressionLineaire::AddCrossProducts(int first, int last, std::vector<double>& cross,
                                           std::vector<double>& xy) const {
    AddRowProducts(m_x0, m_y, m_k, first, last, cross.data(), xy.data());
}

double CRegressionLineaire::Fit(int first, int last, const std::vector<double>& b, double* out) const {
    double residuals = 0.0;
    const auto write = [&](int i, double fitted) {
        const double observed = m_y[i];
        // Only active rows (i < m_n) add to the residual sum; illustrative rows are fitted and do
        // not weigh.
        if (i < m_n)
            residuals += (observed - fitted) * (observed - fitted);
        double gap = kValeurManquante;
        // The gap stays missing when the observation is missing or 0. Observed 50 and fitted 55
        // give (55 - 50) / 50 · 100 = 10.
        if (!IsMissing(observed) && observed != 0.0)
            gap = (fitted - observed) / observed * 100.0;
        out[0] = IsMissing(observed) ? kValeurManquante : observed;
        out[1] = fitted;
        out[2] = gap;
        out += 3;
    };
    int i = first;
    // Rows go in groups of four, then one by one. For rows 0 to 9, the groups start at 0 and 4,
    // and rows 8 and 9 go alone.
    for (; i + kRowsTogether <= last; i += kRowsTogether) {
        double fitted[kRowsTogether];
        FittedValues(m_x0 + At(i, 0, m_k), m_k, b.data(), fitted);
        for (int r = 0; r < kRowsTogether; ++r)
            write(i + r, fitted[r]);
    }
    for (; i < last; ++i)
        write(i, FittedValue(m_x0 + At(i, 0, m_k), m_k, b.data()));
    return residuals;
}

bool CRegressionLineaire::Calculer(ResultatsRegression& r, int& codeErreur) const {
    r = ResultatsRegression{};
    const int width = m_k + 1;
    // The rows go in chunks of a fixed size, summed on the worker threads and added in chunk
    // order: the result does not depend on the number of threads.
    const int chunks = std::max(1, (m_n + kChunkRows - 1) / kChunkRows);
    std::vector<std::vector<double>> partialCross(static_cast<Index>(chunks));
    std::vector<std::vector<double>> partialXy(static_cast<Index>(chunks));
    WorkerPool::Shared().Run(chunks, [&](int c) {
        // Each task sizes and zeroes only its own vectors, so the tasks share no writes.
        partialCross[static_cast<Index>(c)].assign(At(width, 0, width), 0.0);
        partialXy[static_cast<Index>(c)].assign(static_cast<Index>(width), 0.0);
        AddCrossProducts(c * kChunkRows, std::min(m_n, (c + 1) * kChunkRows), partialCross[static_cast<Index>(c)],
                         partialXy[static_cast<Index>(c)]);
    });
    std::vector<double> cross = std::move(partialCross[0]);
    std::vector<double> xy = std::move(partialXy[0]);
    // Chunks are added in index order, whichever thread finished first.
    for (int c = 1; c < chunks; ++c) {
        for (Index cell = 0; cell < cross.size(); ++cell)
            cross[cell] += partialCross[static_cast<Index>(c)][cell];
        for (Index j = 0; j < xy.size(); ++j)
            xy[j] += partialXy[static_cast<Index>(c)][j];
    }
    for (int j = 0; j < width; ++j)
        for (int l = j + 1; l < width; ++l)
            cross[At(l, j, width)] = cross[At(j, l, width)];
    const auto finite = [](double value) { return std::isfinite(value); };
    // Overflow is caught before inversion, because an infinite or NaN sum would otherwise pass as
    // a pivot problem.
    if (!std::all_of(cross.begin(), cross.end(), finite) || !std::all_of(xy.begin(), xy.end(), finite)) {
        codeErreur = kValeursTropGrandes;
        return false;
    }
    std::vector<double> inverse;
    // InverserMatrice overwrites cross; cross is not read again.
    if (!InverserMatrice(inverse, cross, width)) {
        codeErreur = kMatriceNonInversible;
        return false;
    }
    std::vector<double> b(static_cast<Index>(width), 0.0);
    // b = inverse · Xᵀy, with the constant's coefficient in b[0].
    for (int j = 0; j < width; ++j)
        for (int l = 0; l < width; ++l)
            b[static_cast<Index>(j)] += inverse[At(j, l, width)] * xy[static_cast<Index>(l)];

    const int rows = m_n + m_m;
    // Each row takes three values, and each fit chunk writes only its own slice, from row first ·
    // 3 on.
    r.parInterview.assign(static_cast<Index>(rows) * 3, 0.0);
    const int fitChunks = std::max(1, (rows + kChunkRows - 1) / kChunkRows);
    std::vector<double> partialResiduals(static_cast<Index>(fitChunks), 0.0);
    WorkerPool::Shared().Run(fitChunks, [&](int c) {
        const int first = c * kChunkRows;
        partialResiduals[static_cast<Index>(c)] =
            Fit(first, std::min(rows, first + kChunkRows), b, r.parInterview.data() + At(first, 0, 3));
    });
    double residuals = 0.0;
    for (const double part : partialResiduals)
        residuals += part;

    // df = n - (k + 1). With n = 10 and k = 2, df = 7 and s = √(RSS / 7). With df ≤ 0, every
    // deviation and probability stays missing.
    const int df = m_n - width;
    const double s = df > 0 ? std::sqrt(residuals / df) : kValeurManquante;
    r.coefficients.reserve(static_cast<Index>(width) * 3);
    for (int j = 0; j < width; ++j) {
        const double coefficient = b[static_cast<Index>(j)];
        double deviation = kValeurManquante;
        double probability = kValeurManquante;
        if (df > 0) {
            // The clamp keeps a diagonal entry that rounding made slightly negative out of sqrt. A
            // deviation of 0 leaves the probability missing rather than dividing by it.
            deviation = std::sqrt(std::max(0.0, inverse[At(j, j, width)])) * s;
            if (deviation > 0.0)
                probability = ProbaStudentSuperieure(std::fabs(coefficient / deviation), df) * 200.0;
        }
        r.coefficients.push_back(coefficient);
        r.coefficients.push_back(deviation);
        r.coefficients.push_back(probability);
    }
    codeErreur = -1;
    return true;
}
