// The eigen solver of large symmetric matrices against the Jacobi solver on the same matrices,
// and against the definition: A v = λ v, the vectors orthonormal, ties included.
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "statistics/HouseholderEigen.h"
#include "statistics/NumericKernels.h"

namespace {

using Matrix = std::vector<double>;

double At(const Matrix& a, int i, int j, int n) { return a[static_cast<std::size_t>(i * n + j)]; }

Matrix RandomSymmetric(int n, unsigned seed) {
    std::mt19937 draw(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    Matrix a(static_cast<std::size_t>(n * n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j)
            a[static_cast<std::size_t>(i * n + j)] = a[static_cast<std::size_t>(j * n + i)] = value(draw);
    return a;
}

// Q D Qᵀ for a random orthogonal Q (Gram-Schmidt of random columns): eigenvalues chosen, ties
// included.
Matrix WithEigenvalues(const std::vector<double>& values, unsigned seed) {
    const int n = static_cast<int>(values.size());
    std::mt19937 draw(seed);
    std::normal_distribution<double> value;
    std::vector<std::vector<double>> q;
    while (static_cast<int>(q.size()) < n) {
        std::vector<double> column(static_cast<std::size_t>(n));
        for (double& x : column)
            x = value(draw);
        for (const auto& other : q) {
            double dot = 0.0;
            for (int i = 0; i < n; ++i)
                dot += column[static_cast<std::size_t>(i)] * other[static_cast<std::size_t>(i)];
            for (int i = 0; i < n; ++i)
                column[static_cast<std::size_t>(i)] -= dot * other[static_cast<std::size_t>(i)];
        }
        double norm = 0.0;
        for (double x : column)
            norm += x * x;
        for (double& x : column)
            x /= std::sqrt(norm);
        q.push_back(column);
    }
    Matrix a(static_cast<std::size_t>(n * n), 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k)
                a[static_cast<std::size_t>(i * n + j)] += q[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] *
                                                           values[static_cast<std::size_t>(k)] *
                                                           q[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
    return a;
}

// Every eigenvalue as the Jacobi solver finds it, and every vector an orthonormal eigenvector.
void ExpectEigenDecomposition(const Matrix& a, int n) {
    HouseholderEigen solver;
    ASSERT_EQ(solver.Decomposer(a, n), EigenStatus::Ok);
    Matrix d;
    Matrix v;
    ASSERT_EQ(JacobiEigen(a, d, v, n), EigenStatus::Ok);
    ASSERT_EQ(solver.ValeursPropres().size(), static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        EXPECT_NEAR(solver.ValeursPropres()[static_cast<std::size_t>(k)], At(d, k, k, n), 1e-11) << k;
    const Matrix vectors = solver.VecteursPropres(n);
    for (int k = 0; k < n; ++k) {
        const double lambda = solver.ValeursPropres()[static_cast<std::size_t>(k)];
        for (int i = 0; i < n; ++i) {
            double av = 0.0;
            for (int j = 0; j < n; ++j)
                av += At(a, i, j, n) * At(vectors, j, k, n);
            EXPECT_NEAR(av, lambda * At(vectors, i, k, n), 1e-11) << "vector " << k << ", row " << i;
        }
        for (int l = 0; l <= k; ++l) {
            double dot = 0.0;
            for (int i = 0; i < n; ++i)
                dot += At(vectors, i, k, n) * At(vectors, i, l, n);
            EXPECT_NEAR(dot, k == l ? 1.0 : 0.0, 1e-11) << k << " . " << l;
        }
    }
}

// Orders from 64 on are reduced by panels of columns, each followed by the update of the rest
// (97: panels of 32, 32 and 33 columns; 130: 32, 32, 32 and 34).
TEST(HouseholderEigen, RandomSymmetricMatricesOfEveryOrder) {
    for (const int n : {1, 2, 3, 5, 17, 60, 97, 130}) {
        SCOPED_TRACE(n);
        ExpectEigenDecomposition(RandomSymmetric(n, static_cast<unsigned>(n)), n);
    }
}

// Equal eigenvalues (the eigenvalue 1 of a question's modalities in a multiple correspondence
// analysis comes many times over) give orthogonal vectors spanning their space, and a zero
// eigenvalue its own.
TEST(HouseholderEigen, TiedEigenvaluesGiveOrthogonalVectors) {
    ExpectEigenDecomposition(WithEigenvalues({1.0, 1.0, 1.0, 0.5, 0.5, 0.0, 0.0, -0.25}, 3), 8);
    ExpectEigenDecomposition(Matrix(16, 0.0), 4);
}

// A matrix of low rank, as the interviews' matrix of an analysis of fewer interviews than
// modalities is: most eigenvalues are 0, and the reduction leaves entries of the order of rounding
// among them, which must not keep the iterations from ending.
TEST(HouseholderEigen, ManyZeroEigenvaluesAmongOthers) {
    std::vector<double> values(120, 0.0);
    for (int k = 0; k < 12; ++k)
        values[static_cast<std::size_t>(k * 10)] = 1.0 - 0.05 * k;
    ExpectEigenDecomposition(WithEigenvalues(values, 5), 120);
}

TEST(HouseholderEigen, RefusesNonFiniteEntries) {
    Matrix a = RandomSymmetric(4, 1);
    a[5] = std::nan("");
    HouseholderEigen solver;
    EXPECT_EQ(solver.Decomposer(a, 4), EigenStatus::NonFinite);
}

} // namespace
